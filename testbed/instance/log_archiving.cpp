// The online redo log groups as the server uses them in turn: a log switch,
// the groups an ARCHIVELOG database keeps until they are archived, the
// archiver writing the archive files, and manual ARCHIVE LOG.
#include <algorithm>

#include "archiving.h"
#include "host_path.h"
#include "instance_internal.h"

namespace standin {

namespace {

bool Mounted(const InstanceState& state) {
  return state.status == Status::Mounted || state.status == Status::Open;
}

int CurrentGroup(const InstanceState& state) {
  const LogGroup* group = GroupOfSequence(state, state.logSequence);
  return group == nullptr ? 0 : group->number;
}

int NextGroup(const InstanceState& state) {
  const LogGroup* group = GroupOfSequence(state, state.logSequence + 1);
  return group == nullptr ? 0 : group->number;
}

void MarkWaiting(InstanceState& state, int group, std::int64_t sequence) {
  if (!GroupWaitsToBeArchived(state, group)) {
    state.unarchived.push_back({group, sequence});
  }
}

// The groups that wait, but the current one, oldest first.
std::vector<PendingArchive> Archivable(const InstanceState& state) {
  std::vector<PendingArchive> groups;
  int current = CurrentGroup(state);
  for (const PendingArchive& pending : state.unarchived) {
    if (pending.group != current) {
      groups.push_back(pending);
    }
  }
  std::sort(groups.begin(), groups.end(), [](const PendingArchive& a, const PendingArchive& b) {
    return a.sequence < b.sequence;
  });
  return groups;
}

// The lines of a failed manual archiving, as each release words them.
std::vector<std::string> ArchivingFailed(const InstanceState& state, const PendingArchive& log,
                                         const std::string& file) {
  std::string group = std::to_string(log.group);
  std::string sequence = std::to_string(log.sequence);
  if (state.Generation() < 81) {
    return {"ORA-00255: error archiving log " + group + " of thread 1, sequence # " + sequence,
            "ORA-00270: error creating archive log " + file, "OSD-04002: unable to open file",
            "O/S-Error: (OS 3) The system cannot find the path specified."};
  }
  const LogGroup* online = GroupOfSequence(state, log.sequence);
  std::string member = online == nullptr ? "" : online->members.front();
  return {"ORA-16038: log " + group + " sequence# " + sequence + " cannot be archived",
          "ORA-19504: failed to create file \"" + file + "\"",
          "ORA-00312: online log " + group + " thread 1: '" + member + "'"};
}

// Writes the archive file of a log into every local destination; it counts
// as archived once one of them has it. errors (when given) gets the server's
// lines when none has.
bool ArchiveOne(InstanceState& state, const PendingArchive& log, std::vector<std::string>* errors) {
  bool written = false;
  std::string failed;
  for (const ArchiveTarget& target : LocalArchiveTargets(state, state.parameters)) {
    std::string file = ArchiveFilePath(state, target, log.sequence);
    if (TargetWritable(target) && WriteWhole(file, "STANDIN ARCHIVED LOG THREAD 1 SEQUENCE " +
                                                       std::to_string(log.sequence) + "\r\n")) {
      written = true;
    } else if (failed.empty()) {
      failed = file;
    }
  }
  if (!written) {
    if (errors != nullptr) {
      *errors = ArchivingFailed(state, log, failed);
    }
    return false;
  }
  state.unarchived.erase(
      std::remove_if(state.unarchived.begin(), state.unarchived.end(),
                     [&log](const PendingArchive& p) { return p.group == log.group; }),
      state.unarchived.end());
  // The control files record every archived log.
  AdvanceControlFiles(state);
  return true;
}

// Moves to the next group when it is free: the group left waits to be
// archived in ARCHIVELOG mode.
bool Advance(InstanceState& state) {
  if (state.archiveLogMode) {
    if (GroupWaitsToBeArchived(state, NextGroup(state))) {
      return false;
    }
    MarkWaiting(state, CurrentGroup(state), state.logSequence);
  }
  state.logSequence++;
  AdvanceControlFiles(state);
  return true;
}

Outcome Refused(const std::vector<std::string>& lines) {
  Outcome outcome;
  for (const std::string& line : lines) {
    outcome.Error(line);
  }
  return outcome;
}

}  // namespace

const LogGroup* GroupOfSequence(const InstanceState& state, std::int64_t sequence) {
  if (state.groups.empty() || sequence < 1) {
    return nullptr;
  }
  return &state.groups[static_cast<size_t>((sequence - 1) %
                                           static_cast<std::int64_t>(state.groups.size()))];
}

bool GroupWaitsToBeArchived(const InstanceState& state, int group) {
  return std::any_of(state.unarchived.begin(), state.unarchived.end(),
                     [group](const PendingArchive& p) { return p.group == group; });
}

void ArchiverRuns(InstanceState& state) {
  if (!state.archiveLogMode || !Mounted(state)) {
    return;
  }
  for (;;) {
    if (state.ArchiverStarted()) {
      for (const PendingArchive& log : Archivable(state)) {
        if (!ArchiveOne(state, log, nullptr)) {
          break;
        }
      }
    }
    // A log switch that waited for its next group goes on once it is free.
    bool switchWaits = GroupWaitsToBeArchived(state, CurrentGroup(state));
    if (state.status != Status::Open || !switchWaits ||
        GroupWaitsToBeArchived(state, NextGroup(state))) {
      return;
    }
    state.logSequence++;
    AdvanceControlFiles(state);
  }
}

Outcome SwitchLogfile(InstanceState& state) {
  if (state.status != Status::Open) {
    return Failure("ORA-01109: database not open");
  }
  Outcome outcome;
  std::int64_t before = state.logSequence;
  if (state.archiveLogMode) {
    // The group switched out waits to be archived, whether or not the switch
    // has to wait for the group it moves to.
    MarkWaiting(state, CurrentGroup(state), state.logSequence);
    ArchiverRuns(state);
  } else {
    Advance(state);
  }
  outcome.waiting = state.logSequence == before;
  return outcome;
}

Outcome ArchiveLogManually(InstanceState& state, ManualArchive what, std::int64_t sequence) {
  if (state.status == Status::Down) {
    return NotAvailable(state);
  }
  if (!Mounted(state)) {
    return Failure("ORA-01507: database not mounted");
  }
  if (what == ManualArchive::Current && state.status != Status::Open) {
    return Failure("ORA-01109: database not open");
  }
  if (!state.archiveLogMode && what != ManualArchive::Sequence) {
    return Failure("ORA-00258: manual archiving in NOARCHIVELOG mode must identify log");
  }
  std::vector<std::string> errors;
  auto archiveAll = [&state, &errors]() {
    for (const PendingArchive& log : Archivable(state)) {
      if (!ArchiveOne(state, log, &errors)) {
        return false;
      }
    }
    return true;
  };
  switch (what) {
    case ManualArchive::All:
    case ManualArchive::Next: {
      std::vector<PendingArchive> logs = Archivable(state);
      if (logs.empty()) {
        return Failure("ORA-00271: there are no logs that need archiving");
      }
      if (what == ManualArchive::All ? !archiveAll() : !ArchiveOne(state, logs.front(), &errors)) {
        return Refused(errors);
      }
      break;
    }
    case ManualArchive::Current:
      // Everything before the current log, a switch, then the log switched out.
      if (!archiveAll()) {
        return Refused(errors);
      }
      if (!Advance(state)) {
        Outcome outcome;  // one group only: it is the one to be archived
        outcome.waiting = true;
        return outcome;
      }
      if (!archiveAll()) {
        return Refused(errors);
      }
      break;
    case ManualArchive::Sequence: {
      std::int64_t oldest = std::max<std::int64_t>(
          1, state.logSequence - static_cast<std::int64_t>(state.groups.size()) + 1);
      const LogGroup* group = GroupOfSequence(state, sequence);
      if (group == nullptr || sequence < oldest || sequence > state.logSequence) {
        return Failure("ORA-00260: cannot find online log sequence " + std::to_string(sequence) +
                       " for thread 1");
      }
      if (sequence == state.logSequence) {
        return Failure("ORA-00259: log " + std::to_string(group->number) + " of open instance " +
                       Upper(state.sid) + " (thread 1) is the current log, cannot archive");
      }
      if (state.archiveLogMode && !GroupWaitsToBeArchived(state, group->number)) {
        return Failure(state.Generation() >= 81
                           ? "ORA-16013: log " + std::to_string(group->number) + " sequence# " +
                                 std::to_string(sequence) + " does not need archiving"
                           : "ORA-00271: there are no logs that need archiving");
      }
      if (!ArchiveOne(state, {group->number, sequence}, &errors)) {
        return Refused(errors);
      }
      break;
    }
  }
  ArchiverRuns(state);
  return Outcome();
}

}  // namespace standin
