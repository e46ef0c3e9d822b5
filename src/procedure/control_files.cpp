// A control file inside the backup directory: checked, and when missing a
// copy is added (the control file copy) and checked again.
#include <string>
#include <vector>

#include "app/main_form.h"
#include "app/run_state.h"
#include "common/text_rules.h"
#include "journal/journal.h"
#include "platform/file_queries.h"
#include "procedure/procedure.h"
#include "procedure/run_report.h"
#include "restore/run_recorder.h"
#include "session/data_module.h"
#include "storage/control_file_copy.h"

namespace {

constexpr char kControlFilesQuery[] =
    "select value from sys.v_$parameter where name = 'control_files'";

// The entries of a control_files value: every blank right after a comma
// dropped, the splitting ended where two commas follow each other.
std::vector<std::string> ControlFileEntries(const std::string& value) {
  std::vector<std::string> entries;
  std::string work = value;
  std::string rest;
  do {
    const std::size_t comma = Pos(",", work);
    const std::string first = comma > 1 ? Copy(work, 1, static_cast<long long>(comma) - 1) : "";
    const std::size_t next = comma + 1;  // the character after the comma, or the first
    if (next <= work.size() && work[next - 1] == ' ') {
      work.erase(next - 1, 1);
    } else {
      rest = next <= work.size() ? work.substr(next - 1) : std::string();
      work = rest;
      if (!first.empty()) {
        entries.push_back(first);
      }
    }
  } while (Pos(",", work) > 1);
  entries.push_back(rest);
  return entries;
}

// The control_files value (the last row wins); false when the query gives no row.
bool QueryControlFilesValue(std::string& value) {
  RunQuery(kControlFilesQuery);
  platform::TOraQuery& query = DM->Query;
  if (query.IsEmpty()) {
    return false;
  }
  for (; !query.Eof(); query.Next()) {
    value = query.FieldByName("value").AsString();
  }
  return true;
}

bool InBackupDirectory(const std::string& entry) {
  const std::string backup = UpperCaseAZ(MF->BackupDir);
  return UpperCaseAZ(Copy(entry, 1, static_cast<long long>(backup.size()))) == backup;
}

void CloseQuery() {
  if (DM->Query.Active()) {
    DM->Query.Close();
  }
}

// The size of the first control file of a control_files value; 0 when it
// cannot be found or is a folder.
std::int64_t FirstControlFileSize(const std::string& value) {
  platform::FoundFile first;
  if (platform::FindFile(TextBefore(value, ","), first) && !first.isFolder) {
    return static_cast<std::int64_t>(first.size);
  }
  return 0;
}

void ReportControlFiles(bool inBackup) {
  SettingState& state = StateOf(LastRunReport().before, Setting::ControlFile);
  state.known = true;
  state.inOrder = inBackup;
  state.found = inBackup ? "present" : "missing";
  state.action = inBackup ? "none" : "copy a control file into " + MF->BackupDir;
}

}  // namespace

void SplitControlFiles(const std::string& value) {
  FileList.clear();
  for (const std::string& entry : ControlFileEntries(value)) {
    FileList.push_back(entry);
    WriteJournal(entry, kJournalPlain);
  }
}

bool QueryControlFileInBackup() {
  bool inBackup = false;
  std::int64_t size = 0;
  return QueryControlFiles(inBackup, size) && inBackup;
}

bool QueryControlFiles(bool& inBackup, std::int64_t& firstSize) {
  std::string value;
  const bool found = QueryControlFilesValue(value);
  CloseQuery();
  inBackup = false;
  firstSize = 0;
  if (!found) {
    return false;
  }
  firstSize = FirstControlFileSize(value);
  for (const std::string& entry : ControlFileEntries(value)) {
    if (InBackupDirectory(entry)) {
      inBackup = true;
    }
  }
  return true;
}

bool CheckControlFiles(ProcedureValues& run) {
  WriteJournal("Checking control files....", kJournalPlain);
  std::string value;
  if (!QueryControlFilesValue(value)) {
    WriteJournal("Control files incorrect query ", kJournalPlain);
    CloseQuery();
    return false;
  }
  run.ControlFileSize = FirstControlFileSize(value);
  SplitControlFiles(value);
  if (ReconnectDatabase("Unsuccessful database connect after control file checking",
                        "Unsuccessful database connect after control file checking, error:\n",
                        kJournalError) != 0) {
    return false;
  }
  CloseQuery();
  for (const std::string& entry : FileList) {
    if (InBackupDirectory(entry)) {
      run.ControlFilesOk = true;
      WriteJournal("Control files configuration - OK!", kJournalPlain);
    }
  }
  ReportControlFiles(run.ControlFilesOk);
  return true;
}

bool AddControlFile(ProcedureValues& run) {
  WriteJournal("", kJournalPlain);
  WriteJournal("Try to add new control file... ", kJournalPlain);
  RecordStage("control file copy", true);
  if (AddControlFileCopy() != 0) {
    WriteJournal("Unsuccessful attempt to add new control file", kJournalError);
    return false;
  }
  run.ServerChanged = true;
  if (ReconnectDatabase("Unsuccessful database connect after control file adding!",
                        "Unsuccessful  database connect after control file adding, error:\n",
                        kJournalError) != 0) {
    return false;
  }
  WriteJournal("Checking control files....", kJournalPlain);
  std::string value;
  if (!QueryControlFilesValue(value)) {
    WriteJournal("Control files incorrect query ", kJournalPlain);
  } else {
    SplitControlFiles(value);
    const std::string text = "Unsuccessful connect to database after control file adding!";
    if (ReconnectDatabase(text, text, kJournalPlain, false) != 0) {
      return false;
    }
  }
  CloseQuery();
  run.ControlFilesOk = false;
  for (const std::string& entry : FileList) {
    if (InBackupDirectory(entry)) {
      run.ControlFilesOk = true;
    }
  }
  if (run.ControlFilesOk) {
    WriteJournal("Control files configuration - OK!", kJournalPlain);
  } else {
    WriteJournal("Control files tuning failed with no reason", kJournalError);
  }
  return true;
}
