#include "console/arguments.h"

#include "app/run_state.h"

namespace {

bool IsDriveLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A full path on a drive: "X:" alone or followed by a backslash. Relative and
// network paths have no drive whose free space the procedure could ask for.
bool IsDrivePath(const std::string& path) {
  return path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':' &&
         (path.size() == 2 || path[2] == '\\');
}

bool ReleaseKindOf(const std::string& text, int& kind) {
  if (text == "8.0.4") {
    kind = kRelease804;
  } else if (text == "8.1") {
    kind = kRelease81;
  } else if (text == "9") {
    kind = kRelease9;
  } else {
    return false;
  }
  return true;
}

// One line whatever the arguments held: control characters shown as "?".
ParsedArguments Refused(const std::string& reason) {
  ParsedArguments parsed;
  parsed.error = reason;
  for (char& c : parsed.error) {
    if (static_cast<unsigned char>(c) < 0x20) {
      c = '?';
    }
  }
  return parsed;
}

}  // namespace

std::string ConsoleUsage() {
  return "usage: keldprepc --backup-dir DIR [--sid SID] [--connect ALIAS]\n"
         "                 [--release 8.0.4|8.1|9] [--password-file FILE] [--yes]\n"
         "                 [--check | --restart-services] [--json]\n"
         "       keldprepc --help\n"
         "\n"
         "Prepares the local Oracle server for KELDAR.EXE as \"Begin\" in keldprep.exe does,\n"
         "with the journal printed as it is written (error lines also on standard error).\n"
         "\n"
         "  --backup-dir DIR     the backup directory, a full path with a drive letter\n"
         "                       (required, except with --restart-services)\n"
         "  --sid SID            the instance, instead of the one start-up preselects\n"
         "  --connect ALIAS      the tnsnames.ora alias, instead of the preselected one\n"
         "  --release R          8.0.4, 8.1 or 9, instead of the preselected release\n"
         "  --password-file FILE the SYS (8.0.4: INTERNAL) password is the file's first\n"
         "                       line; without it the password is read from standard\n"
         "                       input, or asked for without echo on a terminal. It is\n"
         "                       never taken from the command line.\n"
         "  --yes                answer OK when free space is short (default: Cancel)\n"
         "  --check              only report, for each setting, whether it is in order\n"
         "                       and what a run would do; nothing is changed\n"
         "  --restart-services   only restart the instance's Oracle services\n"
         "  --json               end with one JSON object (outcome, release, settings\n"
         "                       before and after, files written) as the last line of\n"
         "                       standard output\n"
         "  --help               this text\n"
         "\n"
         "Exit codes:\n"
         "  0  the server is ready (already, or after this run, verified by the closing\n"
         "     checks); with --check: every setting is in order; with\n"
         "     --restart-services: the restart reported no error\n"
         "  1  the run stopped or a setting is still missing (the journal says why)\n"
         "  2  bad arguments: nothing was touched\n"
         "  3  --check found something to fix\n";
}

ParsedArguments ParseConsoleArguments(const std::vector<std::string>& arguments) {
  ParsedArguments parsed;
  ConsoleArguments& result = parsed.arguments;
  bool backupDirGiven = false;
  bool releaseGiven = false;
  bool check = false;
  bool restart = false;
  bool help = false;

  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string name = arguments[i];
    std::string value;
    bool inlineValue = false;
    if (name.rfind("--", 0) == 0) {
      if (const std::size_t equals = name.find('='); equals != std::string::npos) {
        value = name.substr(equals + 1);
        name.erase(equals);
        inlineValue = true;
      }
    }

    struct Valued {
      const char* name;
      bool* given;
    };
    const Valued valued[] = {{"--backup-dir", &backupDirGiven},
                             {"--sid", &result.sidGiven},
                             {"--connect", &result.connectGiven},
                             {"--release", &releaseGiven},
                             {"--password-file", &result.passwordFileGiven}};
    const Valued* option = nullptr;
    for (const Valued& candidate : valued) {
      if (name == candidate.name) {
        option = &candidate;
      }
    }
    if (option != nullptr) {
      if (*option->given) {
        return Refused(name + " is given more than once");
      }
      if (!inlineValue) {
        if (i + 1 >= arguments.size()) {
          return Refused(name + " needs a value");
        }
        value = arguments[++i];
      }
      if (value.empty()) {
        return Refused(name + " needs a value");
      }
      *option->given = true;
      if (name == "--backup-dir") {
        if (!IsDrivePath(value)) {
          return Refused(
              "--backup-dir must be a full path with a drive letter, such as "
              "D:\\BACKUP, not " +
              value);
        }
        result.backupDir = value;
      } else if (name == "--sid") {
        result.sid = value;
      } else if (name == "--connect") {
        result.connect = value;
      } else if (name == "--release") {
        if (!ReleaseKindOf(value, result.releaseKind)) {
          return Refused("--release must be 8.0.4, 8.1 or 9, not " + value);
        }
      } else {
        result.passwordFile = value;
      }
      continue;
    }

    struct Flag {
      const char* name;
      bool* set;
    };
    const Flag flags[] = {{"--yes", &result.yes},
                          {"--json", &result.json},
                          {"--check", &check},
                          {"--restart-services", &restart},
                          {"--help", &help}};
    const Flag* flag = nullptr;
    for (const Flag& candidate : flags) {
      if (name == candidate.name) {
        flag = &candidate;
      }
    }
    if (flag != nullptr) {
      if (inlineValue) {
        return Refused(name + " takes no value");
      }
      if (*flag->set) {
        return Refused(name + " is given more than once");
      }
      *flag->set = true;
      continue;
    }
    if (name == "--password" || name == "-p") {
      return Refused(
          "the password is never taken from the command line: use --password-file "
          "FILE or standard input");
    }
    if (name.rfind("-", 0) == 0) {
      return Refused("unknown option " + name);
    }
    return Refused("unexpected argument " + name);
  }

  if (help) {
    result.mode = ConsoleMode::Help;
    parsed.ok = true;
    return parsed;
  }
  if (check && restart) {
    return Refused("--check and --restart-services exclude each other");
  }
  result.mode = check     ? ConsoleMode::Check
                : restart ? ConsoleMode::RestartServices
                          : ConsoleMode::Run;
  if (restart && result.passwordFileGiven) {
    return Refused("--restart-services needs no password: leave out --password-file");
  }
  if (!restart && !backupDirGiven) {
    return Refused("--backup-dir DIR is required");
  }
  parsed.ok = true;
  return parsed;
}
