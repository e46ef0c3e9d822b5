// The instance started, mounted, opened and shut down: the parameters and
// archive destinations checked, the control files checked and their
// checkpoint raised, the archiver let run, the sessions of the instance's
// earlier life dropped.
#include <algorithm>

#include "archiving.h"
#include "host_path.h"
#include "instance.h"
#include "instance_internal.h"

namespace standin {

Outcome Startup(InstanceState& state, StartStage stage, bool restrict, int ownSession) {
  if (state.status != Status::Down) {
    return Failure("ORA-01081: cannot start already-running ORACLE - shut it down first");
  }
  if (!state.serviceRunning) {
    return Failure("ORA-12560: TNS:protocol adapter error");
  }
  std::vector<Parameter> parameters;
  std::string spfileUsed;
  std::vector<std::string> errors;
  if (!ReadStartupParameters(state, parameters, spfileUsed, errors)) {
    Outcome outcome;
    for (const std::string& error : errors) {
      outcome.Error(error);
    }
    return outcome;
  }
  // 8.1 and later refuse a destination they cannot parse or reach before the
  // instance starts.
  std::vector<std::string> refusal = DestinationRefusal(state, parameters, true);
  if (!refusal.empty()) {
    Outcome outcome;
    for (const std::string& line : refusal) {
      outcome.Error(line);
    }
    return outcome;
  }
  Outcome outcome;
  state.sessions.erase(
      std::remove_if(state.sessions.begin(), state.sessions.end(),
                     [ownSession](const SessionEntry& s) { return s.id != ownSession; }),
      state.sessions.end());
  state.parameters = parameters;
  state.spfileInUse = spfileUsed;
  state.status = Status::Started;
  state.restricted = restrict;
  state.incarnation++;
  outcome.Add(Event::InstanceStarted);
  if (stage == StartStage::Nomount) {
    return outcome;
  }
  Outcome mount = MountDatabase(state);
  outcome.Append(mount);
  if (!mount.Ok() || stage == StartStage::Mount) {
    return outcome;
  }
  outcome.Append(OpenDatabase(state));
  return outcome;
}

Outcome MountDatabase(InstanceState& state) {
  if (state.status == Status::Down) {
    return NotAvailable(state);
  }
  if (state.status != Status::Started) {
    return Failure("ORA-01100: database already mounted");
  }
  std::vector<std::string> files = state.ControlFiles();
  std::string first;
  for (size_t i = 0; i < files.size(); ++i) {
    std::string content;
    if (!FileExists(files[i]) || !ReadWhole(files[i], content) ||
        content.rfind("STANDIN CONTROLFILE", 0) != 0) {
      return Failure("ORA-00205: error in identifying controlfile, check alert log for more info");
    }
    if (i == 0) {
      first = content;
    } else if (content != first) {
      // Copies from different moments: the server names the one that disagrees.
      return Failure("ORA-00214: controlfile '" + files.front() + "' version " +
                     std::to_string(ControlFileCheckpoint(first)) + " inconsistent with file '" +
                     files[i] + "' version " + std::to_string(ControlFileCheckpoint(content)));
    }
  }
  state.status = Status::Mounted;
  ArchiverRuns(state);
  Outcome outcome;
  outcome.Add(Event::DatabaseMounted);
  return outcome;
}

Outcome OpenDatabase(InstanceState& state) {
  if (state.status == Status::Down) {
    return NotAvailable(state);
  }
  if (state.status == Status::Started) {
    return Failure("ORA-01507: database not mounted");
  }
  if (state.status == Status::Open) {
    return Failure("ORA-01531: a database already open by the instance");
  }
  if (state.HasFault("open_fails")) {
    Outcome outcome;
    outcome.Error("ORA-01157: cannot identify/lock data file 1 - see DBWR trace file");
    outcome.Error("ORA-01110: data file 1: '" + HomeOfStateFile(state.oracleHome) +
                  "\\DATABASE\\SYSTEM01.DBF'");
    return outcome;
  }
  state.status = Status::Open;
  state.needsRecovery = false;
  AdvanceControlFiles(state);
  ArchiverRuns(state);
  Outcome outcome;
  outcome.Add(Event::DatabaseOpened);
  return outcome;
}

Outcome Shutdown(InstanceState& state, const std::string& mode, int ownSession) {
  if (state.status == Status::Down) {
    return NotAvailable(state);
  }
  Outcome outcome;
  // The heartbeat moves on to the last moment, an abort's included.
  AdvanceControlFiles(state);
  if (mode == "abort") {
    state.needsRecovery = state.needsRecovery || state.status == Status::Open;
  } else {
    if (state.status == Status::Open) {
      outcome.Add(Event::DatabaseClosed);
    } else if (state.status == Status::Mounted) {
      outcome.Error("ORA-01109: database not open");
    }
    if (state.status == Status::Started) {
      outcome.Error("ORA-01507: database not mounted");
    } else {
      outcome.Add(Event::DatabaseDismounted);
    }
  }
  // Everyone else is disconnected; the foreign session of the knob does not
  // come back by itself.
  state.sessions.erase(
      std::remove_if(state.sessions.begin(), state.sessions.end(),
                     [ownSession](const SessionEntry& s) { return s.id != ownSession; }),
      state.sessions.end());
  state.faults.erase("other_session");
  state.shutdownWaitingSession = 0;
  outcome.Add(Event::InstanceShutDown);
  state.status = Status::Down;
  state.restricted = false;
  state.spfileInUse.clear();
  state.incarnation++;
  return outcome;
}

}  // namespace standin
