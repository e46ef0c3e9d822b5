// The end of a run: the final reconnect, the proof that a changed server now
// has what KELDAR needs, the closing lines and KELDAR.INI.
#include <string>

#include "backupini/backup_ini.h"
#include "discovery/registry_settings.h"
#include "journal/journal.h"
#include "procedure/procedure.h"
#include "procedure/run_report.h"
#include "restore/run_recorder.h"
#include "session/data_module.h"

namespace {

void ReportStillMissing(const std::string& what) {
  WriteJournal("Still not set up after preparing: " + what, kJournalError);
}

// Queries only: each setting still missing gets one line; the report gets
// what was found.
void ProveServerReady(SettingStates& after) {
  std::string found;
  SettingState& set = StateOf(after, Setting::CharacterSet);
  set.known = true;
  set.inOrder = QueryCharacterSetIsWanted(found);
  set.found = found;
  if (!set.inOrder) {
    ReportStillMissing("database character set CL8MSWIN1251 (found " +
                       (found.empty() ? std::string("nothing") : found) + ")");
  }
  SettingState& control = StateOf(after, Setting::ControlFile);
  control.known = true;
  control.inOrder = QueryControlFileInBackup();
  control.found = control.inOrder ? "present" : "missing";
  if (!control.inOrder) {
    ReportStillMissing("a control file in the backup directory");
  }
  SettingState& redo = StateOf(after, Setting::RedoLogs);
  redo.known = true;
  redo.inOrder = QueryRedoLogsInBackup();
  redo.found = redo.inOrder ? "present" : "missing";
  if (!redo.inOrder) {
    ReportStillMissing("a member of every redo log group in the backup directory");
  }
  const ArchiveSettings archive = QueryArchiveSettings();
  ReportArchiveSettings(archive, after);
  if (!archive.archiveLogMode) {
    ReportStillMissing("ARCHIVELOG mode");
  }
  if (!archive.autoArchive) {
    ReportStillMissing("automatic archiving");
  }
  if (!archive.destinationInBackup) {
    ReportStillMissing("an archive destination in the backup directory");
  }
}

// Every setting after the run is in order.
bool AllInOrder(const SettingStates& states) {
  for (Setting setting :
       {Setting::NlsLang, Setting::CharacterSet, Setting::ControlFile, Setting::RedoLogs,
        Setting::ArchiveLogMode, Setting::AutoArchive, Setting::ArchiveDestination}) {
    if (!StateOf(states, setting).inOrder) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool CompleteRun(const ProcedureValues& run) {
  if (ReconnectDatabase("Unsuccessful  database connect after archive mode changing!",
                        "Unsuccessful  database connect after archive mode changing, error:\n",
                        kJournalError) != 0) {
    return false;
  }
  RunReport& report = LastRunReport();
  // Unchanged settings stay as found; the changed server is asked again.
  report.after = report.before;
  if (run.ServerChanged) {
    ProveServerReady(report.after);
  }
  // The registry as the run left it (the check may have corrected it).
  std::string nlsLang;
  SettingState& nls = StateOf(report.after, Setting::NlsLang);
  const NlsLangRead read = ReadNlsLang(nlsLang);
  nls.known = read != NlsLangRead::Error;
  nls.found = read == NlsLangRead::KeyMissing ? kNoHome0Key : nlsLang;
  nls.inOrder = read == NlsLangRead::KeyMissing || nlsLang == kWantedNlsLang;
  const bool ready = run.ControlFilesOk && run.RedoLogsOk && run.ArchiveLogModeOk &&
                     run.AutoArchiveOk && run.ArchiveDestOk;
  WriteJournal(ready ? "Server is ready to use KELDAR.EXE, it doesn't require additional preparing!"
                     : "Processing complete",
               kJournalPlain);
  WriteJournal("--------------------------------", kJournalPlain);
  WriteJournal("Creating KELDAR.INI....", kJournalPlain);
  WriteBackupIni();
  WriteJournal("--------------------------------", kJournalPlain);
  WriteJournal("You can try to run KELDAR.EXE!", kJournalPlain);
  DM->DB.Close();
  report.completed = true;
  RecordCompleted();
  report.ready = AllInOrder(report.after);
  return true;
}
