#include "restore/restore.h"

#include <string>
#include <vector>

#include "app/main_form.h"
#include "app/run_state.h"
#include "common/text_rules.h"
#include "journal/journal.h"
#include "paramfile/parameter_file.h"
#include "paramfile/parameter_file_conversion.h"
#include "paramfile/whole_text_file.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "procedure/procedure.h"
#include "restore/parameter_values.h"
#include "restore/run_record_file.h"
#include "scripts/script_runner.h"
#include "scripts/shutdown_startup.h"
#include "session/data_module.h"

namespace {

const char* ReleaseName(int kind) {
  return kind == kRelease9 ? "9.X" : kind == kRelease804 ? "8.0.4" : "8.1.X";
}

// The text file the server builds its server parameter file from.
std::string RestoredTextFile(const std::string& sid) {
  return platform::ExecutableDirectory() + "\\keldprep-" + sid + "-parameters.ora";
}

std::string Join(const std::vector<std::string>& values) {
  std::string text;
  for (const std::string& value : values) {
    text += (text.empty() ? "" : ", ") + value;
  }
  return text;
}

bool Stop(const std::string& text) {
  WriteJournal(text, kJournalError);
  return false;
}

// What is not put back, and why it may stay.
void JournalWhatStays() {
  WriteJournal("Not undone, and safe to keep:", kJournalPlain);
  WriteJournal(
      "  a completed character set conversion (CL8MSWIN1251 holds every character the old set "
      "had);",
      kJournalPlain);
  WriteJournal("  ARCHIVELOG mode (the database only keeps more of its redo);", kJournalPlain);
  WriteJournal(
      "  redo log members and a control file copy in the backup directory (further members of "
      "groups the server keeps in step; the control file list no longer names the copy).",
      kJournalPlain);
}

// A text file put back: its present text kept beside it under the name the
// program's backups have, then the old text in its place.
bool PutBack(const std::string& path, const std::string& text) {
  const std::string backup = ParameterBackupName(path);
  platform::MakeFileWritable(backup);
  if (!platform::CopyFileReplacing(path, backup)) {
    return Stop("The file " + path + " could not be kept as " + backup +
                ": it has not been put back.");
  }
  if (!ReplaceWholeTextFile(path, text)) {
    return Stop("The file " + path + " could not be written: it has not been put back.");
  }
  WriteJournal("File " + path + " has been put back; its text before is in " + backup,
               kJournalPlain);
  return true;
}

// The parameters the run may have changed, as the server has them in force,
// against the parameters of the record. Each one that differs is journalled.
bool ParametersInForceAreTheRecords(const std::string& copy) {
  const char* const kNames[] = {"control_files", "log_archive_start", "log_archive_dest",
                                "log_archive_dest_1"};
  bool same = true;
  for (const char* name : kNames) {
    if (ReleaseKind == kRelease804 ? std::string(name) == "log_archive_dest_1"
                                   : std::string(name) == "log_archive_dest") {
      continue;
    }
    bool inCopy = false;
    std::vector<std::string> wanted = ParameterValues(copy, name, inCopy);
    RunQuery(std::string("select value from sys.v_$parameter where name = '") + name + "'");
    platform::TOraQuery& query = DM->Query;
    const std::string shown = query.IsEmpty() ? "" : query.FieldByName("value").AsString();
    query.Close();
    std::vector<std::string> inForce = ShownValues(shown);
    // Unset, the archiver does not start by itself.
    if (std::string(name) == "log_archive_start") {
      if (wanted.empty()) {
        wanted = {"FALSE"};
      }
      if (inForce.empty()) {
        inForce = {"FALSE"};
      }
    }
    if (!SameValues(wanted, inForce)) {
      WriteJournal(std::string(name) + " in force is \"" + shown + "\", before the run it was \"" +
                       Join(wanted) + "\"",
                   kJournalError);
      same = false;
    }
  }
  return same;
}

}  // namespace

RestoreOutcome RestoreServer(bool checkOnly, bool& serverChanged) {
  serverChanged = false;
  TMF& form = *MF;
  TakeReleaseChoice();
  const std::string sid = form.InstanceSid;
  const std::string path = RunRecordPath(sid);
  WriteJournal("Restoring instance " + sid + " from its run record " + path + "...", kJournalPlain);

  RunRecord record;
  std::string error;
  switch (ReadRunRecordFile(path, record, error)) {
    case RecordRead::Missing:
      WriteJournal("Nothing to restore: there is no run record of instance " + sid + ".",
                   kJournalPlain);
      return RestoreOutcome::NothingToRestore;
    case RecordRead::Damaged:
      Stop("The run record " + path + " cannot be used: " + error + ". Nothing has been changed.");
      return RestoreOutcome::NotRestored;
    case RecordRead::Read:
      break;
  }
  if (record.completed) {
    WriteJournal("Nothing to restore: the run of " + record.started + " " +
                     (record.stage == "restored" ? "has been restored." : "completed."),
                 kJournalPlain);
    return RestoreOutcome::NothingToRestore;
  }
  if (UpperCaseAZ(record.instance) != UpperCaseAZ(sid) || record.releaseKind != ReleaseKind) {
    Stop("The run record " + path + " is of instance " + record.instance + ", release " +
         ReleaseName(record.releaseKind) + "; the instance chosen is " + sid + ", release " +
         ReleaseName(ReleaseKind) + ". Nothing has been changed.");
    return RestoreOutcome::WrongRecord;
  }

  // What the run left, and what will be done about it.
  WriteJournal("The run of " + record.started + " stopped in its stage \"" + record.stage + "\"" +
                   (record.shutDown ? ", after it had taken the instance down." : "."),
               kJournalPlain);
  const bool release9 = record.releaseKind == kRelease9;
  std::string present;
  const bool parametersBack =
      record.parametersTaken && (release9 || !ReadWholeTextFile(record.parameterFile, present) ||
                                 present != record.parameters);
  std::string presentInit;
  const bool initBack = release9 && record.initTaken &&
                        ReadWholeTextFile(record.initFile, presentInit) &&
                        presentInit != record.initText;
  if (parametersBack) {
    WriteJournal(release9 ? "The server parameter file " + record.parameterFile +
                                " will be built by the server from the parameters as they were "
                                "when the run began."
                          : "The parameter file " + record.parameterFile +
                                " will be put back as it was when the run began.",
                 kJournalPlain);
  } else {
    WriteJournal("The parameters are as they were when the run began.", kJournalPlain);
  }
  if (initBack) {
    WriteJournal("The file " + record.initFile + " will be put back as it was.", kJournalPlain);
  }
  WriteJournal(
      "The instance will be shut down (immediate) and started open, and the parameters "
      "in force checked.",
      kJournalPlain);
  JournalWhatStays();
  if (checkOnly) {
    return RestoreOutcome::WouldRestore;
  }

  const auto notRestored = [&](const std::string& left) {
    Stop("Not restored: " + left);
    return RestoreOutcome::NotRestored;
  };
  if (!SetToolCommand()) {
    return notRestored("the utility's batch file could not be written.");
  }
  // Down first: the 8.x file is read at the next startup, and the server
  // builds its server parameter file only while it is not using it.
  serverChanged = true;
  if (ShutdownDatabase("immediate") != 0) {
    return notRestored("the instance could not be shut down; nothing has been put back.");
  }
  if (parametersBack) {
    if (release9) {
      const std::string text = RestoredTextFile(sid);
      if (!ReplaceWholeTextFile(text, record.parameters) || ConvertParameterFile(2, text) != 0) {
        return notRestored(
            "the server did not build its server parameter file from " + text +
            " (see above); the instance is down. Build it by hand: create spfile from pfile='" +
            text + "'; then startup open.");
      }
    } else if (!PutBack(record.parameterFile, record.parameters)) {
      return notRestored("the instance is down; copy the parameters back by hand and start it.");
    }
  }
  if (initBack && !PutBack(record.initFile, record.initText)) {
    return notRestored("the instance is down; put " + record.initFile + " back by hand.");
  }
  if (StartupDatabase("open") != 0 || CountSpoolLines("Database opened.\n") != 1) {
    return notRestored(
        "the instance did not open (see its output above). The parameters are back; start it "
        "by hand once the cause is mended.");
  }
  platform::RemoveFile(SpoolFileName());
  if (ConnectDatabase() != kDatabaseConnected) {
    return notRestored("the instance opened but no session could be had to check it.");
  }
  const bool same = !record.parametersTaken || ParametersInForceAreTheRecords(record.parameters);
  DM->DB.Close();
  if (!same) {
    return notRestored("the parameters in force differ from those before the run (above).");
  }
  record.completed = true;
  record.stage = "restored";
  if (!WriteRunRecordFile(path, record)) {
    WriteJournal("The run record " + path + " could not be marked restored: remove it by hand.",
                 kJournalError);
  }
  WriteJournal("Instance " + sid + " is open with the parameters it had before the run of " +
                   record.started + ".",
               kJournalPlain);
  return RestoreOutcome::Restored;
}
