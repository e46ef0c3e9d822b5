// The utility reading its script: which lines are commands of their own and
// which build up a statement (ended by ';' or a '/' line), and each command
// handed to what carries it out.
#include <sstream>

#include "host_path.h"
#include "utility.h"

namespace standin {

namespace {

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  std::string word;
  while (in >> word) {
    words.push_back(Lower(word));
  }
  return words;
}

}  // namespace

void Utility::Command(const std::string& raw) {
  std::string text = Trim(raw);
  while (!text.empty() && text.back() == ';') {
    text.pop_back();
  }
  text = Trim(text);
  std::vector<std::string> words = Words(text);
  if (words.empty()) {
    return;
  }
  const std::string& verb = words[0];
  if (flavor_ == Flavor::SqlPlus80 &&
      (verb == "startup" || verb == "shutdown" || verb == "archive" || verb == "recover")) {
    // New in SQL*Plus 8.1.5: SQL*Plus 8.0 takes them for nothing it knows.
    Print("SP2-0042: unknown command \"" + text.substr(0, text.find_first_of(" \t")) +
          "\" - rest of line ignored.");
  } else if (verb == "spool") {
    Spool(text.substr(5));
  } else if (verb == "connect" || verb == "conn") {
    Connect(text.substr(verb.size()));
  } else if (verb == "disconnect") {
    Disconnect();
  } else if (verb == "startup") {
    Startup(words);
  } else if (verb == "shutdown") {
    Shutdown(words);
  } else if (verb == "archive" && words.size() >= 3 && words[1] == "log" && words[2] == "list") {
    ArchiveLogList();
  } else if (verb == "exit" || verb == "quit") {
    CloseSpool();
    Disconnect();
    exited_ = true;
  } else if (verb == "set" || verb == "rem" || verb == "remark" || verb == "prompt") {
    if (verb == "prompt") {
      Print(Trim(text.substr(6)));
    }
  } else {
    Statement(text);
  }
}

bool Utility::RunScript(const std::string& path) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines)) {
    Print(IsSqlPlus(flavor_) ? "SP2-0310: unable to open file \"" + path + "\""
                             : "MGR-00155: unable to open file " + path);
    return false;
  }
  InstanceState state;
  std::string problem;
  if (connected_ && ReadState(ticket_.oracleHome, ticket_.sid, state, problem) &&
      state.HasFault("utility_hangs")) {
    Hang(state.faults["utility_hangs"]);
    return true;
  }
  std::string pending;
  for (const std::string& line : lines) {
    if (exited_) {
      break;
    }
    std::string trimmed = Trim(line);
    if (pending.empty()) {
      if (trimmed.empty() || trimmed.rfind("--", 0) == 0) {
        continue;
      }
      std::vector<std::string> words = Words(trimmed);
      static const char* const kLineCommands[] = {
          "spool", "connect", "conn", "disconnect", "startup", "shutdown", "archive",
          "exit",  "quit",    "set",  "rem",        "remark",  "prompt"};
      bool lineCommand = false;
      for (const char* command : kLineCommands) {
        lineCommand = lineCommand || words[0] == command;
      }
      if (lineCommand) {
        Command(trimmed);
        continue;
      }
    }
    if (trimmed == "/") {
      Command(pending);
      pending.clear();
      continue;
    }
    if (!pending.empty()) {
      pending += "\n";
    }
    pending += line;
    if (!trimmed.empty() && trimmed.back() == ';') {
      Command(pending);
      pending.clear();
    }
  }
  return true;
}

}  // namespace standin
