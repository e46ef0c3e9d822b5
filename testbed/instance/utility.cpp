#include "utility.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "host_path.h"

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

// The SGA as the instance reports it at startup, per release.
struct Sga {
  long long fixed;
  long long variable;
  long long buffers;
  long long redo;
};

Sga SgaOf(const InstanceState& state) {
  switch (state.Generation()) {
    case 92:
      return {453492, 109051904, 25165824, 667648};
    case 81:
      return {75804, 23748608, 16384000, 77824};
    default:
      return {46136, 11090992, 409600, 524288};
  }
}

std::string SgaLine(Flavor flavor, const char* label, long long bytes) {
  std::string number = std::to_string(bytes);
  std::string line = label;
  size_t width = flavor == Flavor::SqlPlus ? 35 : 57;
  line.append(width - number.size() > line.size() ? width - number.size() - line.size() : 1, ' ');
  return line + number + " bytes";
}

std::string Padded(const std::string& label, const std::string& value) {
  std::string line = label;
  line.resize(31, ' ');
  return line + value;
}

}  // namespace

Utility::Utility(Flavor flavor, std::string oracleHome, std::ostream& console)
    : flavor_(flavor), oracleHome_(std::move(oracleHome)), console_(console) {}

Utility::~Utility() {
  Disconnect();
}

void Utility::Disconnect() {
  if (connected_) {
    LogOff(ticket_);
  }
  connected_ = false;
}

void Utility::Closed() {
  CloseSpool();
  Disconnect();
  exited_ = true;
}

void Utility::Print(const std::string& line) {
  console_ << line << "\n";
  console_.flush();
  if (spool_.is_open()) {
    // The spool file of a Windows utility: CR LF line ends, written at once.
    spool_ << line << "\r\n";
    spool_.flush();
  }
}

void Utility::CloseSpool() {
  if (spool_.is_open()) {
    spool_.close();
  }
}

bool Utility::Connect(const std::string& logon) {
  std::string text = Trim(logon);
  bool sysdba = false;
  std::string lower = Lower(text);
  size_t as = lower.find(" as ");
  if (as != std::string::npos) {
    std::string privilege = Trim(lower.substr(as + 4));
    sysdba = privilege == "sysdba";
    text = Trim(text.substr(0, as));
  }
  std::string alias;
  size_t at = text.rfind('@');
  if (at != std::string::npos) {
    alias = text.substr(at + 1);
    text = text.substr(0, at);
  }
  size_t slash = text.find('/');
  std::string user = text.substr(0, slash);
  std::string password = slash == std::string::npos ? "" : text.substr(slash + 1);
  bool wasConnected = connected_;
  // CONNECT ends the session it replaces, whatever becomes of the new one.
  Disconnect();
  DatabaseError error;
  if (!LogOn(oracleHome_, alias, user, password, sysdba, ticket_, error, "utility")) {
    if (flavor_ == Flavor::SqlPlus) {
      Print("ERROR:");
      Print(error.text);
      Print("");
      Print("");
      // A failed CONNECT has ended the session it replaced, and SQL*Plus says so.
      if (wasConnected) {
        Print("Warning: You are no longer connected to ORACLE.");
      }
    } else {
      Print(error.text);
    }
    return false;
  }
  connected_ = true;
  InstanceState state;
  std::string problem;
  bool idle =
      ReadState(ticket_.oracleHome, ticket_.sid, state, problem) && state.status == Status::Down;
  Print(idle ? "Connected to an idle instance." : "Connected.");
  return true;
}

bool Utility::Change(const std::function<void(InstanceState&)>& change) {
  std::string problem;
  bool done = WithState(
      ticket_.oracleHome, ticket_.sid,
      [&](InstanceState& state) {
        change(state);
        ticket_.incarnation = state.incarnation;
        return true;
      },
      problem);
  if (!done) {
    Print("ORA-03113: end-of-file on communication channel");
  }
  return done;
}

void Utility::Hang(const std::string& knobArgument) {
  // The real utility would wait for ever; a number of seconds ends the wait
  // as if the operator had closed the window, with nothing more written.
  if (knobArgument.empty()) {
    for (;;) {
      SleepMilliseconds(60000);
    }
  }
  SleepMilliseconds(static_cast<unsigned>(std::atoi(knobArgument.c_str())) * 1000u);
  Closed();
}

bool Utility::WaitForShutdown(const std::string& mode) {
  const auto started = std::chrono::steady_clock::now();
  const std::uint64_t incarnation = ticket_.incarnation;
  for (;;) {
    bool wait = false;
    bool lost = false;
    std::string endsAfter;
    std::string problem;
    bool read = WithState(
        ticket_.oracleHome, ticket_.sid,
        [&](InstanceState& state) {
          lost = state.incarnation != incarnation;
          wait = !lost && ShutdownMustWait(state, mode, ticket_.session);
          auto knob = state.faults.find("waiting_utility_ends_after");
          endsAfter = knob == state.faults.end() ? "" : knob->second;
          return false;
        },
        problem);
    if (!read || lost) {
      // Someone else took the instance down meanwhile.
      Print("ORA-03113: end-of-file on communication channel");
      connected_ = false;
      return false;
    }
    if (!wait) {
      return true;
    }
    if (!endsAfter.empty()) {
      auto waited = std::chrono::steady_clock::now() - started;
      if (waited >= std::chrono::seconds(std::atoi(endsAfter.c_str()))) {
        Closed();
        return false;
      }
    }
    SleepMilliseconds(100);
  }
}

bool Utility::NeedSysdba() {
  if (!connected_) {
    Print(flavor_ == Flavor::SqlPlus ? "SP2-0640: Not connected" : "ORA-01012: not logged on");
    return false;
  }
  if (!ticket_.sysdba) {
    Print("ORA-01031: insufficient privileges");
    return false;
  }
  return true;
}

void Utility::PrintEvents(const Outcome& outcome) {
  for (const OutcomeItem& item : outcome.items) {
    if (item.isError) {
      Print(item.text);
      continue;
    }
    switch (item.event) {
      case Event::InstanceStarted: {
        Print("ORACLE instance started.");
        if (flavor_ == Flavor::SqlPlus) {
          Print("");
        }
        InstanceState state;
        std::string problem;
        ReadState(ticket_.oracleHome, ticket_.sid, state, problem);
        Sga sga = SgaOf(state);
        Print(SgaLine(flavor_, "Total System Global Area",
                      sga.fixed + sga.variable + sga.buffers + sga.redo));
        Print(SgaLine(flavor_, "Fixed Size", sga.fixed));
        Print(SgaLine(flavor_, "Variable Size", sga.variable));
        Print(SgaLine(flavor_, "Database Buffers", sga.buffers));
        Print(SgaLine(flavor_, "Redo Buffers", sga.redo));
        break;
      }
      case Event::DatabaseMounted:
        Print("Database mounted.");
        break;
      case Event::DatabaseOpened:
        Print("Database opened.");
        break;
      case Event::DatabaseClosed:
        Print("Database closed.");
        break;
      case Event::DatabaseDismounted:
        Print("Database dismounted.");
        break;
      case Event::InstanceShutDown:
        Print("ORACLE instance shut down.");
        break;
    }
  }
}

void Utility::PrintStatementError(const std::string& statement,
                                  const std::vector<std::string>& errors) {
  if (flavor_ == Flavor::SqlPlus) {
    std::string first = statement.substr(0, statement.find('\n'));
    Print(first);
    Print("*");
    Print("ERROR at line 1:");
  }
  for (const std::string& error : errors) {
    Print(error);
  }
  if (flavor_ == Flavor::SqlPlus) {
    Print("");
  }
}

void Utility::Spool(const std::string& argument) {
  std::string name = Trim(argument);
  if (EqualNoCase(name, "off") || EqualNoCase(name, "out")) {
    if (!spool_.is_open()) {
      // Said in the window only: nothing is spooling.
      console_ << (flavor_ == Flavor::SqlPlus ? "not spooling currently" : "") << "\n";
      return;
    }
    CloseSpool();
    return;
  }
  CloseSpool();
  std::string file = name;
  size_t slash = file.find_last_of("\\/:");
  std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
  if (flavor_ == Flavor::SqlPlus && base.find('.') == std::string::npos) {
    file += ".lst";
  }
  spool_.open(HostPath(file), std::ios::binary | std::ios::trunc);
  if (!spool_.is_open()) {
    Print(flavor_ == Flavor::SqlPlus ? "SP2-0606: Cannot create SPOOL file \"" + file + "\""
                                     : "MGR-00033: unable to open spool file " + file);
  }
}

void Utility::Startup(const std::vector<std::string>& words) {
  if (!NeedSysdba()) {
    return;
  }
  StartStage stage = StartStage::Open;
  bool restrict = false;
  for (size_t i = 1; i < words.size(); ++i) {
    if (words[i] == "nomount") {
      stage = StartStage::Nomount;
    } else if (words[i] == "mount") {
      stage = StartStage::Mount;
    } else if (words[i] == "open") {
      stage = StartStage::Open;
    } else if (words[i] == "restrict") {
      restrict = true;
    }
  }
  Outcome outcome;
  Change([&](InstanceState& state) {
    outcome = standin::Startup(state, stage, restrict, ticket_.session);
  });
  PrintEvents(outcome);
}

void Utility::Shutdown(const std::vector<std::string>& words) {
  if (!NeedSysdba()) {
    return;
  }
  std::string mode = words.size() > 1 ? words[1] : "normal";
  InstanceState state;
  std::string problem;
  bool known = ReadState(ticket_.oracleHome, ticket_.sid, state, problem);
  // TRANSACTIONAL came with 8.1: Server Manager 3.0 (8.0) does not know it.
  bool transactionalKnown = flavor_ == Flavor::SqlPlus && !(known && state.Generation() < 81);
  if ((mode != "normal" && mode != "immediate" && mode != "transactional" && mode != "abort") ||
      (mode == "transactional" && !transactionalKnown)) {
    Print(flavor_ == Flavor::SqlPlus ? "SP2-0717: illegal SHUTDOWN option"
                                     : "ORA-00900: invalid SQL statement");
    return;
  }
  if (mode == "immediate" && known && state.status != Status::Down) {
    if (state.HasFault("shutdown_immediate_hangs")) {
      Hang(state.faults["shutdown_immediate_hangs"]);
      return;
    }
    if (state.HasFault("shutdown_immediate_fails")) {
      std::string text = state.faults["shutdown_immediate_fails"];
      Print(text.empty() ? "ORA-00106: cannot startup/shutdown database when connected to a "
                           "dispatcher"
                         : text);
      return;
    }
  }
  if ((mode == "normal" || mode == "transactional") && !WaitForShutdown(mode)) {
    return;
  }
  Outcome outcome;
  Change(
      [&](InstanceState& current) { outcome = standin::Shutdown(current, mode, ticket_.session); });
  PrintEvents(outcome);
}

void Utility::ArchiveLogList() {
  if (!NeedSysdba()) {
    return;
  }
  InstanceState state;
  std::string problem;
  if (!ReadState(ticket_.oracleHome, ticket_.sid, state, problem)) {
    Print("ORA-03113: end-of-file on communication channel");
    return;
  }
  if (state.status == Status::Down) {
    Print("ORA-01034: ORACLE not available");
    return;
  }
  if (state.status == Status::Started) {
    Print("ORA-01507: database not mounted");
    return;
  }
  long long current = state.logSequence;
  long long oldest = current - static_cast<long long>(state.groups.size()) + 1;
  if (oldest < 1) {
    oldest = 1;
  }
  Print(Padded("Database log mode", state.archiveLogMode ? "Archive Mode" : "No Archive Mode"));
  Print(Padded("Automatic archival", state.ArchiverStarted() ? "Enabled" : "Disabled"));
  Print(Padded("Archive destination", state.ArchiveDestination()));
  Print(Padded("Oldest online log sequence", std::to_string(oldest)));
  if (state.archiveLogMode) {
    Print(Padded("Next log sequence to archive",
                 std::to_string(state.ArchiverStarted() ? current : oldest)));
  }
  Print(Padded("Current log sequence", std::to_string(current)));
}

void Utility::Statement(const std::string& statement) {
  if (!connected_) {
    Print(flavor_ == Flavor::SqlPlus ? "SP2-0640: Not connected" : "ORA-01012: not logged on");
    return;
  }
  Outcome outcome;
  Feedback feedback = Feedback::None;
  bool recognised = true;
  if (!Change([&](InstanceState& state) {
        outcome = RunStatement(state, statement, feedback, recognised, ticket_.session);
      })) {
    return;
  }
  if (!recognised) {
    ResultSet result;
    DatabaseError error;
    if (!Execute(ticket_, statement, {}, result, error)) {
      PrintStatementError(statement, {error.text});
      return;
    }
    std::string header;
    for (const ResultColumn& column : result.columns) {
      if (!header.empty()) {
        header += " ";
      }
      header += column.name;
    }
    Print(header);
    for (const auto& row : result.rows) {
      std::string line;
      for (const std::string& value : row) {
        if (!line.empty()) {
          line += " ";
        }
        line += value;
      }
      Print(line);
    }
    return;
  }
  if (!outcome.Ok()) {
    PrintStatementError(statement, outcome.Errors());
    return;
  }
  if (flavor_ == Flavor::ServerManager) {
    Print("Statement processed.");
    return;
  }
  const char* text = feedback == Feedback::DatabaseAltered ? "Database altered."
                     : feedback == Feedback::SystemAltered ? "System altered."
                                                           : "File created.";
  Print("");
  Print(text);
  Print("");
}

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
  if (verb == "spool") {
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
    Print(flavor_ == Flavor::SqlPlus ? "SP2-0310: unable to open file \"" + path + "\""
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

namespace {

// How long the refused utility's logon prompt stays before the operator
// closes it: the logon_prompt_seconds knob of any instance of the home.
unsigned LogonPromptSeconds(const std::string& oracleHome) {
  unsigned seconds = 3;
  std::error_code ec;
  std::string database = HostPath(oracleHome + "\\DATABASE");
  for (const auto& entry : std::filesystem::directory_iterator(database, ec)) {
    std::string name = entry.path().filename().string();
    if (Lower(name).rfind("standin_", 0) != 0 || Lower(name).size() < 14 ||
        Lower(name).substr(name.size() - 6) != ".state") {
      continue;
    }
    InstanceState state;
    std::string problem;
    std::string sid = name.substr(8, name.size() - 14);
    if (ReadState(oracleHome, sid, state, problem) && state.HasFault("logon_prompt_seconds")) {
      return static_cast<unsigned>(std::atoi(state.faults["logon_prompt_seconds"].c_str()));
    }
  }
  return seconds;
}

}  // namespace

int UtilityMain(Flavor flavor, const std::string& oracleHome,
                const std::vector<std::string>& arguments, std::ostream& console) {
  Utility utility(flavor, oracleHome, console);
  std::string logon;
  std::string script;
  for (const std::string& argument : arguments) {
    if (!argument.empty() && argument[0] == '@') {
      script = argument.substr(1);
      break;
    }
    if (!logon.empty()) {
      logon += " ";
    }
    logon += argument;
  }
  if (flavor == Flavor::SqlPlus && !Trim(logon).empty() && !utility.Connect(logon)) {
    // SQL*Plus does not run the script without a session: it asks for a
    // user name in its window until the operator closes it. The script's
    // spool file is never opened, so an earlier one stays as it was.
    console << "Enter user-name: ";
    console.flush();
    SleepMilliseconds(LogonPromptSeconds(oracleHome) * 1000u);
    return 1;
  }
  if (!script.empty()) {
    // A script without an extension is looked for as NAME.sql.
    std::string base = script.substr(script.find_last_of("\\/:") + 1);
    if (base.find('.') == std::string::npos) {
      script += ".sql";
    }
    utility.RunScript(script);
  }
  utility.CloseSpool();
  return 0;
}

}  // namespace standin
