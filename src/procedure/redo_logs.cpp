// One member of every redo log group inside the backup directory: checked,
// and when missing added (the redo log members fix).
#include <string>

#include "app/main_form.h"
#include "app/run_state.h"
#include "common/text_rules.h"
#include "journal/journal.h"
#include "procedure/procedure.h"
#include "procedure/run_report.h"
#include "restore/run_recorder.h"
#include "session/data_module.h"
#include "storage/redo_log_members.h"

namespace {

// One row for every group with a member outside the backup directory and one
// inside it. The directory is a bound value, never part of the statement.
std::string MembersInsideStatement() {
  const std::string length = std::to_string(MF->BackupDir.size());
  return "SELECT MIN(a.member) \"ser\", MIN(b.member) \"bu\" from sys.v_$logfile a, "
         "sys.v_$logfile b WHERE SUBSTR(a.member,1," +
         length + ")!=:dir AND SUBSTR(b.member,1," + length +
         ")=:dir AND a.group#=b.group# GROUP BY a.GROUP#";
}

// Rows of the statement above; -1 when it gives none.
int CountGroupsWithMemberInside() {
  platform::TOraQuery& query = DM->Query;
  query.Params = {{"dir", MF->BackupDir}};
  try {
    RunQuery(MembersInsideStatement());
  } catch (...) {
    query.Params.clear();
    throw;
  }
  query.Params.clear();
  int rows = -1;
  if (!query.IsEmpty()) {
    for (rows = 0; !query.Eof(); query.Next()) {
      ++rows;
    }
  }
  query.Close();
  return rows;
}

// The groups of v$log: their count, and "bytes" of the last row.
bool QueryGroups(TStringList& groups, std::int64_t& lastBytes) {
  RunQuery("select group#, bytes from v$log");
  platform::TOraQuery& query = DM->Query;
  if (query.IsEmpty()) {
    query.Close();
    return false;
  }
  for (; !query.Eof(); query.Next()) {
    groups.push_back(TrimControls(query.FieldByName("group#").AsString()));
    // Read whole: a member of 2 GiB or more does not fit 32 bits.
    const std::string bytes = TrimControls(query.FieldByName("bytes").AsString());
    try {
      lastBytes = bytes.empty() ? 0 : std::stoll(bytes);
    } catch (const std::exception&) {
      lastBytes = 0;
    }
  }
  query.Close();
  return true;
}

}  // namespace

bool QueryRedoLogsInBackup() {
  bool inBackup = false;
  std::int64_t groups = 0;
  std::int64_t bytes = 0;
  return QueryRedoLogs(inBackup, groups, bytes) && inBackup;
}

bool QueryRedoLogs(bool& inBackup, std::int64_t& groupCount, std::int64_t& lastBytes) {
  TStringList groups;
  inBackup = false;
  groupCount = 0;
  lastBytes = 0;
  if (!QueryGroups(groups, lastBytes)) {
    return false;
  }
  groupCount = static_cast<std::int64_t>(groups.size());
  const int inside = CountGroupsWithMemberInside();
  inBackup = inside >= 0 && groups.size() <= static_cast<std::size_t>(inside);
  return true;
}

bool CheckRedoLogs(ProcedureValues& run) {
  WriteJournal("Checking log files....", kJournalPlain);
  if (!QueryGroups(LogGroupList, run.LogGroupBytes)) {
    WriteJournal("Group Log files incorrect query ", kJournalPlain);
    return false;
  }
  const int inside = CountGroupsWithMemberInside();
  if (inside >= 0 && LogGroupList.size() <= static_cast<std::size_t>(inside)) {
    run.RedoLogsOk = true;
    WriteJournal("Log files configuration - OK!", kJournalPlain);
  }
  SettingState& state = StateOf(LastRunReport().before, Setting::RedoLogs);
  state.known = true;
  state.inOrder = run.RedoLogsOk;
  state.found = run.RedoLogsOk ? "present" : "missing";
  state.action =
      run.RedoLogsOk ? "none" : "add a member of every redo log group in " + MF->BackupDir;
  return true;
}

bool AddRedoLogs(ProcedureValues& run) {
  WriteJournal("", kJournalPlain);
  WriteJournal("Try to add new log files... ", kJournalPlain);
  WriteJournal(
      "One file out of each REDO LOG files group and a control file MUST be located in the "
      "directory for BACKUP ",
      kJournalPlain);
  if (DM->Query.Active()) {
    DM->Query.Close();
  }
  RecordStage("redo log members", true);
  if (AddRedoLogMembers() != 0) {
    WriteJournal("Unsuccesfull attempt to add log files!", kJournalPlain);
    return false;
  }
  run.ServerChanged = true;
  return ReconnectDatabase("Unsuccessful database connect after log file adding!",
                           "Unsuccessful  database connect after log file adding, error:\n",
                           kJournalPlain) == 0;
}
