// The instance commands the utility runs: STARTUP, SHUTDOWN (waiting for the
// other sessions as the server does), ARCHIVE LOG LIST, and any other
// statement, passed on to the server.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "host_path.h"
#include "utility.h"

namespace standin {

namespace {

std::string Padded(const std::string& label, const std::string& value) {
  std::string line = label;
  line.resize(31, ' ');
  return line + value;
}

}  // namespace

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
  std::string mode = words.size() > 1 ? words[1] : "normal";
  const char* illegal =
      IsSqlPlus(flavor_) ? "SP2-0717: illegal SHUTDOWN option" : "ORA-00900: invalid SQL statement";
  // The utility reads its options before it goes to the instance.
  // TRANSACTIONAL came with 8.1: Server Manager 3.0 (8.0) does not know it.
  if ((mode != "normal" && mode != "immediate" && mode != "transactional" && mode != "abort") ||
      (mode == "transactional" && flavor_ == Flavor::ServerManager)) {
    Print(illegal);
    return;
  }
  if (!NeedSysdba()) {
    return;
  }
  InstanceState state;
  std::string problem;
  bool known = ReadState(ticket_.oracleHome, ticket_.sid, state, problem);
  // Nor does an 8.0 instance.
  if (mode == "transactional" && known && state.Generation() < 81) {
    Print(illegal);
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
  // The oldest log that waits to be archived; the current one when none does.
  long long next = current;
  for (const PendingArchive& pending : state.unarchived) {
    next = std::min<long long>(next, pending.sequence);
  }
  Print(Padded("Database log mode", state.archiveLogMode ? "Archive Mode" : "No Archive Mode"));
  Print(Padded("Automatic archival", state.ArchiverStarted() ? "Enabled" : "Disabled"));
  Print(Padded("Archive destination", state.ArchiveDestination()));
  Print(Padded("Oldest online log sequence", std::to_string(oldest)));
  if (state.archiveLogMode) {
    Print(Padded("Next log sequence to archive", std::to_string(next)));
  }
  Print(Padded("Current log sequence", std::to_string(current)));
}

void Utility::Statement(const std::string& statement) {
  if (!connected_) {
    Print(IsSqlPlus(flavor_) ? "SP2-0640: Not connected" : "ORA-01012: not logged on");
    return;
  }
  Outcome outcome;
  Feedback feedback = Feedback::None;
  bool recognised = true;
  std::int64_t sequence = 0;
  if (!Change([&](InstanceState& state) {
        outcome = RunStatement(state, statement, feedback, recognised, ticket_.session);
        sequence = state.logSequence;
      })) {
    return;
  }
  if (outcome.waiting && !WaitForSwitch(sequence)) {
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
  if (!IsSqlPlus(flavor_)) {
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

}  // namespace standin
