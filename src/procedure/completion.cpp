// The end of a run: the final reconnect, the proof that a changed server now
// has what KELDAR needs, the closing lines and KELDAR.INI.
#include <string>

#include "backupini/backup_ini.h"
#include "journal/journal.h"
#include "procedure/procedure.h"
#include "session/data_module.h"

namespace {

void ReportStillMissing(const std::string& what) {
  WriteJournal("Still not set up after preparing: " + what, kJournalError);
}

// Queries only: each setting still missing gets one line.
void ProveServerReady() {
  std::string found;
  if (!QueryCharacterSetIsWanted(found)) {
    ReportStillMissing("database character set CL8MSWIN1251 (found " +
                       (found.empty() ? std::string("nothing") : found) + ")");
  }
  if (!QueryControlFileInBackup()) {
    ReportStillMissing("a control file in the backup directory");
  }
  if (!QueryRedoLogsInBackup()) {
    ReportStillMissing("a member of every redo log group in the backup directory");
  }
  const ArchiveSettings archive = QueryArchiveSettings();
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

}  // namespace

bool CompleteRun(const ProcedureValues& run) {
  if (ReconnectDatabase("Unsuccessful  database connect after archive mode changing!",
                        "Unsuccessful  database connect after archive mode changing, error:\n",
                        kJournalError) != 0) {
    return false;
  }
  if (run.ServerChanged) {
    ProveServerReady();
  }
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
  return true;
}
