// ARCHIVELOG mode, automatic archiving and an archive destination inside the
// backup directory: checked, written into the parameter file, and put in
// force by a restart of the instance.
#include <string>

#include "app/main_form.h"
#include "app/run_state.h"
#include "common/text_rules.h"
#include "journal/journal.h"
#include "paramfile/parameter_file.h"
#include "paramfile/parameter_file_conversion.h"
#include "platform/file_queries.h"
#include "platform/file_system.h"
#include "procedure/procedure.h"
#include "procedure/run_report.h"
#include "restore/run_recorder.h"
#include "scripts/script_runner.h"
#include "scripts/shutdown_startup.h"
#include "session/data_module.h"

namespace {

constexpr char kAnchor[] = "# log_archive_start = true";
constexpr char kRestore[] = "You MUST restore basic parameters and restart Oracle Services";

std::string ArchiveFolder() {
  return MF->BackupDir + "\\ArchLog";
}

// The destination line of the release, with the folder as the server must
// read it back (ParameterFilePath). The 8.0.4 value ends in a backslash so
// that archive files land inside the folder and not beside it. That last
// backslash is written doubled and followed by an empty line: read as an
// escape, "\\" is one backslash; read as a continuation, the last one joins
// the empty line; read literally, the doubled separator is one to Windows. No
// reading swallows the next parameter. (In quotes, the closing backslash would
// escape the closing quote on the servers that read escapes: a value never
// closed, a server that does not start.)
std::string DestinationLine() {
  switch (ReleaseKind) {
    case kRelease9:
      return "*.log_archive_dest_1 = 'LOCATION=\"" + ParameterFilePath(ArchiveFolder()) + "\"'\n";
    case kRelease804:
      return "log_archive_dest = " + ParameterFilePath(ArchiveFolder() + "\\") + "\n\n";
    default:
      return "log_archive_dest_1 = 'LOCATION=" + ParameterFilePath(ArchiveFolder()) + "'\n";
  }
}

// The first row's column, upper-cased; false when the statement gives no row.
bool QueryFirstUpper(const std::string& statement, const std::string& column, std::string& value) {
  RunQuery(statement);
  platform::TOraQuery& query = DM->Query;
  if (query.IsEmpty()) {
    query.Close();
    return false;
  }
  value = UpperCaseAZ(query.FieldByName(column).AsString());
  query.Close();
  return true;
}

// Some log_archive_dest* value holds the backup directory; false when the
// statement gives no row.
bool QueryDestinations(bool& inBackup) {
  RunQuery(
      "select UPPER(name), value from v$parameter where INSTR (UPPER(name), 'LOG_ARCHIVE_DEST') "
      ">0 AND INSTR (UPPER(name), '_STATE')=0");
  platform::TOraQuery& query = DM->Query;
  if (query.IsEmpty()) {
    query.Close();
    return false;
  }
  inBackup = false;
  for (; !query.Eof(); query.Next()) {
    const std::string value = UpperCaseAZ(TrimControls(query.FieldByName("VALUE").AsString()));
    if (Pos(MF->Edit1.Text(), value) != 0) {
      inBackup = true;
    }
  }
  query.Close();
  return true;
}

// AddParameterLine's result. An edit of the instance's own parameter file
// changes the server; the text copy a 9.x run edits counts only once the
// server parameter file is made from it.
int Edited(int result) {
  if (result == 0 && ReleaseKind != kRelease9) {
    NoteServerChanged();
  }
  return result;
}

bool StopWithRestore(const std::string& first, int firstKind) {
  WriteJournal(first, firstKind);
  WriteJournal(kRestore, kJournalError);
  return false;
}

bool MakeArchiveFolder() {
  const std::string folder = ArchiveFolder();
  if (!platform::FolderExists(folder) && !platform::CreateFolder(folder)) {
    WriteJournal("Unsuccesful attempt to create directory for  Archive Log files " + folder,
                 kJournalError);
    return false;
  }
  return true;
}

// Automatic archiving into the file; for 8.x a second anchor is tried.
bool AddAutoArchiveLine(const std::string& file) {
  WriteJournal("", kJournalPlain);
  WriteJournal("Try to change to auto start mode...", kJournalPlain);
  const std::string line =
      std::string(ReleaseKind == kRelease9 ? "*." : "") + "log_archive_start = true\n";
  if (Edited(AddParameterLine(file, kAnchor, line)) == 0) {
    return true;
  }
  if (ReleaseKind != kRelease9 &&
      Edited(AddParameterLine(file, "log_archive_start = false", line)) == 0) {
    return true;
  }
  return StopWithRestore("Unsuccesful attempt to change init.ora to automatical archival!",
                         kJournalPlain);
}

bool AddDestinationLine(const std::string& file) {
  WriteJournal("", kJournalPlain);
  WriteJournal("Try to add archive files destination...", kJournalPlain);
  if (Edited(AddParameterLine(file, kAnchor, DestinationLine())) != 0) {
    return StopWithRestore(
        "Unsuccesful attempt to change path to Archive Log files in init.ora for automatical "
        "archival!",
        kJournalError);
  }
  WriteJournal(ReleaseKind == kRelease9
                   ? "Path to Archive Log Files has been added in c:\\pfile.ora - OK!"
                   : "Path to Archive Log Files has been changed in init.ora - OK!",
               kJournalPlain);
  return MakeArchiveFolder();
}

}  // namespace

void ReportArchiveSettings(const ArchiveSettings& found, SettingStates& states) {
  const std::string restart =
      ReleaseKind == kRelease9 ? "the server parameter file" : "the parameter file";
  SettingState& mode = StateOf(states, Setting::ArchiveLogMode);
  mode.known = found.logModeFound;
  mode.inOrder = found.archiveLogMode;
  mode.found = !found.logModeFound    ? "unknown"
               : found.archiveLogMode ? "ARCHIVELOG"
                                      : "NOARCHIVELOG";
  mode.action = mode.inOrder ? "none" : "restart the instance into ARCHIVELOG mode";
  SettingState& automatic = StateOf(states, Setting::AutoArchive);
  automatic.known = found.archiverFound;
  automatic.inOrder = found.autoArchive;
  automatic.found = !found.archiverFound ? "unknown" : found.autoArchive ? "on" : "off";
  automatic.action =
      automatic.inOrder ? "none" : "add log_archive_start = true to " + restart + " and restart";
  SettingState& destination = StateOf(states, Setting::ArchiveDestination);
  destination.known = found.destinationsFound;
  destination.inOrder = found.destinationInBackup;
  destination.found = !found.destinationsFound    ? "unknown"
                      : found.destinationInBackup ? "in the backup directory"
                                                  : "outside the backup directory";
  destination.action = destination.inOrder ? "none"
                                           : "add " + ArchiveFolder() + " as destination to " +
                                                 restart + ", create the folder and restart";
}

ArchiveSettings QueryArchiveSettings() {
  ArchiveSettings settings;
  std::string value;
  settings.logModeFound =
      QueryFirstUpper("select log_mode from sys.gv_$database where rownum = 1 ", "LOG_MODE", value);
  settings.archiveLogMode = settings.logModeFound && Pos("NO", value) == 0;
  settings.archiverFound =
      QueryFirstUpper("select archiver from sys.v$instance where rownum = 1 ", "ARCHIVER", value);
  settings.autoArchive = settings.archiverFound && Pos("STOPPED", value) == 0;
  settings.destinationsFound = QueryDestinations(settings.destinationInBackup);
  return settings;
}

bool CheckArchiveMode(ProcedureValues& run) {
  WriteJournal("", kJournalPlain);
  WriteJournal("Checking database mode ...", kJournalPlain);
  std::string value;
  if (!QueryFirstUpper("select log_mode from sys.gv_$database where rownum = 1 ", "LOG_MODE",
                       value)) {
    WriteJournal("Archive log mode incorrect query ", kJournalPlain);
    return false;
  }
  if (Pos("NO", value) == 0) {
    run.ArchiveLogModeOk = true;
    WriteJournal("ARCHIVELOG mode set up - OK!", kJournalPlain);
  }
  if (!QueryFirstUpper("select archiver from sys.v$instance where rownum = 1 ", "ARCHIVER",
                       value)) {
    WriteJournal("Archive log start mode incorrect query ", kJournalPlain);
    return false;
  }
  if (Pos("STOPPED", value) == 0) {
    run.AutoArchiveOk = true;
    WriteJournal("ARCHIVELOG Auto Start set up - OK!", kJournalPlain);
  }
  if (!QueryDestinations(run.ArchiveDestOk)) {
    WriteJournal("Log Archive Destination incorrect query ", kJournalPlain);
    return false;
  }
  if (run.ArchiveDestOk) {
    WriteJournal("Log Archive Destination - OK", kJournalPlain);
  }
  ArchiveSettings found;
  found.logModeFound = found.archiverFound = found.destinationsFound = true;
  found.archiveLogMode = run.ArchiveLogModeOk;
  found.autoArchive = run.AutoArchiveOk;
  found.destinationInBackup = run.ArchiveDestOk;
  ReportArchiveSettings(found, LastRunReport().before);
  return true;
}

bool EditArchiveParameters(ProcedureValues& run) {
  if (run.AutoArchiveOk && run.ArchiveDestOk) {
    return true;
  }
  RecordStage("archive settings", false);
  std::string file = MF->InitFilePath;
  if (ReleaseKind == kRelease9) {
    if (ConvertParameterFile(0, "") != 0) {
      WriteJournal("Unsuccessful attempt to create pfile from spfile!", kJournalError);
      return false;
    }
    RecordParameterCopy(kDefaultTextParameterFile);
    run.TextParameterFileWritten = true;
    file = kDefaultTextParameterFile;
  } else {
    // The server's own parameter file: its previous content goes beside it.
    RecordChangedFile(file, ParameterBackupName(file));
  }
  if (!run.AutoArchiveOk && !AddAutoArchiveLine(file)) {
    return false;
  }
  if (!run.ArchiveDestOk && !AddDestinationLine(file)) {
    return false;
  }
  return true;
}

bool RestartIntoArchiveMode(ProcedureValues& run) {
  if (run.ArchiveLogModeOk && run.AutoArchiveOk && run.ArchiveDestOk) {
    return true;
  }
  run.ServerChanged = true;
  RecordStage("archive restart", true);
  ShutdownDatabase("immediate");
  // Only a text parameter file written in this run may become the server's.
  if (ReleaseKind == kRelease9 && run.TextParameterFileWritten &&
      ConvertParameterFile(1, "") != 0) {
    WriteJournal("Unsuccessful attempt to create spfile from pfile!", kJournalError);
    return false;
  }
  if (!run.ArchiveLogModeOk) {
    WriteJournal("", kJournalPlain);
    WriteJournal("Try to change ARCHIVELOG mode...", kJournalPlain);
    StartupDatabase("archivelog");
    return true;
  }
  if (StartupDatabase("open") != 0) {
    WriteJournal("Oracle Server startup open failed!", kJournalError);
    return false;
  }
  if (CountSpoolLines("Database opened.\n") != 1) {
    WriteJournal("Database startup open is failed! See svrmgrl.log for more information!",
                 kJournalError);
    return false;
  }
  platform::RemoveFile(SpoolFileName());
  return true;
}
