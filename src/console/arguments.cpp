#include "console/arguments.h"

#include "app/run_state.h"

namespace {

// Option names are matched in lower case (a to z only).
std::string LowerCaseAZ(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return text;
}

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
         "       keldprepc --restore [--sid SID] [--connect ALIAS] [--release R]\n"
         "                 [--password-file FILE] [--check] [--json]\n"
         "       keldprepc --help | -h | /?\n"
         "\n"
         "Prepares the local Oracle server for KELDAR.EXE as \"Begin\" in keldprep.exe does,\n"
         "with the journal printed as it is written (error lines also on standard error).\n"
         "Option names may be written in any case.\n"
         "\n"
         "  --backup-dir DIR     the backup directory: an existing folder, given as a full\n"
         "                       path with a drive letter, in which a file can be made\n"
         "                       (required, except with --restart-services)\n"
         "  --sid SID            the instance, instead of the one start-up preselects: one\n"
         "                       of the instances start-up found running, named whole (any\n"
         "                       case); the alias is then the one tnsnames.ora gives it\n"
         "  --connect ALIAS      the tnsnames.ora alias of this computer, named whole (any\n"
         "                       case); with --sid it must name that instance\n"
         "  --release R          8.0.4, 8.1 or 9, instead of the preselected release\n"
         "  --password-file FILE the SYS (8.0.4: INTERNAL) password is the file's first\n"
         "                       line (ANSI, UTF-8 or UTF-16 with a byte order mark;\n"
         "                       trailing blanks and tabs dropped); without it the first\n"
         "                       line of standard input, or typed without echo on a\n"
         "                       console. It is never taken from the command line.\n"
         "  --yes                answer OK when free space is short (default: Cancel)\n"
         "  --check              only report, for each setting, whether it is in order\n"
         "                       and what a run would do; nothing is changed\n"
         "  --restart-services   only restart the instance's Oracle services\n"
         "  --restore            put the instance back as it was before a run that stopped\n"
         "                       half way (from that run's record in the program's\n"
         "                       folder): its parameters, then a startup open and a check\n"
         "                       of what is in force; with --check only say what it would\n"
         "                       do\n"
         "  --json               end with one JSON object (outcome, exit code, whether\n"
         "                       the server was changed, the instance's status, the last\n"
         "                       error, settings before and after, files written) as\n"
         "                       the last line of standard output, in UTF-8\n"
         "  --help               this text\n"
         "\n"
         "Before anything runs, one line names the instance, alias, release and backup\n"
         "directory settled on. Ctrl+C, Ctrl+Break or closing the console lets the\n"
         "running step finish; the run then stops (exit 1 or 4).\n"
         "\n"
         "Exit codes:\n"
         "  0  the server is ready (already, or after this run, verified by the closing\n"
         "     checks); with --check: every setting is in order; with\n"
         "     --restart-services: the restart ran and the services run afterwards;\n"
         "     with --restore: put back and checked, or nothing to restore\n"
         "  1  stopped, with the server as it was found (the journal says why); with\n"
         "     --restore: not put back (the journal says what is left to do by hand)\n"
         "  2  bad arguments or choices, or no password, or (--restore) a run record of\n"
         "     another instance or release: nothing was touched\n"
         "  3  --check found something to fix (with --restore: something to put back)\n"
         "  4  stopped after this run changed the server: someone must look now\n"
         "\n"
         "Security: while a script runs, the SYS password is on the Oracle utility's\n"
         "command line, and KELDAR.INI holds it in clear: the program's folder and the\n"
         "folder it runs in must belong to administrators only.\n";
}

ParsedArguments ParseConsoleArguments(const std::vector<std::string>& arguments) {
  ParsedArguments parsed;
  ConsoleArguments& result = parsed.arguments;
  bool backupDirGiven = false;
  bool releaseGiven = false;
  bool check = false;
  bool restart = false;
  bool restore = false;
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
    const std::string given = name;
    name = LowerCaseAZ(name);
    if (name == "/?" || name == "-?" || name == "-h") {
      name = "--help";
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
        // "--sid --connect X": the next option is no value.
        if (i + 1 >= arguments.size() || arguments[i + 1].rfind("--", 0) == 0) {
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
    const Flag flags[] = {{"--yes", &result.yes},  {"--json", &result.json},
                          {"--check", &check},     {"--restart-services", &restart},
                          {"--restore", &restore}, {"--help", &help}};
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
    if (given.rfind("-", 0) == 0 || given.rfind("/", 0) == 0) {
      return Refused("unknown option " + given);
    }
    return Refused("unexpected argument " + given);
  }

  if (help) {
    result.mode = ConsoleMode::Help;
    parsed.ok = true;
    return parsed;
  }
  if (check && restart) {
    return Refused("--check and --restart-services exclude each other");
  }
  if (restore && restart) {
    return Refused("--restore and --restart-services exclude each other");
  }
  if (restore) {
    if (backupDirGiven) {
      return Refused("--restore takes no --backup-dir: it puts back what the run's record says");
    }
    result.mode = check ? ConsoleMode::RestoreCheck : ConsoleMode::Restore;
    parsed.ok = true;
    return parsed;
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
