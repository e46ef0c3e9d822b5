#include "storage/control_file_copy.h"

#include <string>

#include "app/main_form.h"
#include "journal/journal.h"
#include "paramfile/parameter_file.h"
#include "paramfile/parameter_file_conversion.h"
#include "platform/application.h"
#include "platform/file_queries.h"
#include "platform/file_system.h"
#include "platform/text_file.h"
#include "restore/run_recorder.h"
#include "scripts/script_runner.h"
#include "scripts/shutdown_startup.h"
#include "storage/control_file_name.h"

namespace {

const char kRestoreAdvice[] = "You MUST restore basic parameters and restart Oracle Services";

// Where the parameter lives and how its lines are spelt in that file.
struct ControlFilesLine {
  std::string file;
  std::string name;
  std::string keyPrefix;      // before the old value in the key to comment out
  std::string newLinePrefix;  // before the new value in the added line
};

ControlFilesLine LineOfRelease() {
  if (ReleaseKind == kRelease9) {
    return {kDefaultTextParameterFile, "*.control_files", "*.control_files = ", "*.control_files="};
  }
  return {MF->InitFilePath, "control_files", "control_files = ", "control_files = "};
}

// What the edit will write, worked out before anything is shut down or
// edited, from the value as it is in the file now: a value the program cannot
// extend, or a copy that cannot land, would otherwise leave the instance down
// with parameters it cannot start from.
struct PlannedEdit {
  std::string oldValue;
  std::string lastControlFile;
  std::string newPath;
  std::string newValue;
};

bool Refuse(const std::string& why) {
  WriteJournal(why + " Nothing has been changed!", kJournalError);
  return false;
}

bool PlanEdit(const ControlFilesLine& line, PlannedEdit& plan) {
  if (FileList.empty()) {
    return Refuse("The server reports no control file: no control file can be added.");
  }
  if (!ReadWholeParameterValue(line.file, line.name, plan.oldValue)) {
    return Refuse("The file " + line.file +
                  " cannot be read to its end: its control_files line "
                  "cannot be taken whole.");
  }
  plan.lastControlFile = FileList.back();
  plan.newPath = NewControlFilePath(plan.lastControlFile, MF->Edit1.Text(), ReleaseKind);
  if (!ExtendControlFilesValue(plan.oldValue, ParameterFilePath(plan.newPath), ReleaseKind,
                               plan.newValue)) {
    return Refuse("The control_files line of " + line.file +
                  " is missing, empty or does not end on its own line: no control file can be "
                  "added to it.");
  }
  // CopyFileA replaces an existing file only when it may be written, and
  // never a folder.
  platform::FoundFile found;
  if (platform::FindFile(plan.newPath, found) &&
      (found.isFolder || !platform::OpenTextFile(plan.newPath, platform::TextFileMode::Append))) {
    return Refuse("The file " + plan.newPath +
                  " exists and cannot be replaced: the control file cannot be copied to it. "
                  "Remove it or make it writable.");
  }
  return true;
}

// InitFilePath without its last character, then "_".
std::string SavedCopyName(const std::string& path) {
  return path.empty() ? "_" : path.substr(0, path.size() - 1) + "_";
}

int SaveInitFile() {
  const std::string& init = MF->InitFilePath;
  const std::string inPlace = SavedCopyName(init);
  if (!platform::CopyFileReplacing(init, inPlace)) {
    WriteJournal("File " + init + " hasn't been copied into " + inPlace + " , error number " +
                     std::to_string(platform::LastSystemError()),
                 kJournalError);
    return kControlCopyNotSaved;
  }
  WriteJournal("File " + init + " has been copied into " + inPlace, kJournalPlain);

  const std::size_t folderEnd = init.find_last_of("\\:");
  const std::string local =
      SavedCopyName(folderEnd == std::string::npos ? init : init.substr(folderEnd + 1));
  if (!platform::CopyFileReplacing(init, local)) {
    WriteJournal("File " + init + " hasn't been copied into " + local +
                     " in local folder, error number " +
                     std::to_string(platform::LastSystemError()),
                 kJournalError);
    return kControlCopyNoLocalCopy;
  }
  WriteJournal("File " + init + " has been copied into " + local + " in local folder!",
               kJournalPlain);
  return 0;
}

int EditFailed(const std::string& plainLine, int code) {
  WriteJournal(plainLine, kJournalPlain);
  WriteJournal(kRestoreAdvice, kJournalError);
  return code;
}

}  // namespace

int AddControlFileCopy() {
  const bool release9 = ReleaseKind == kRelease9;
  const ControlFilesLine line = LineOfRelease();

  PlannedEdit plan;
  if (release9) {
    if (ConvertParameterFile(0, "") != 0) {
      WriteJournal("Unsuccessful attempt to create pfile from spfile!", kJournalError);
      return kControlCopyNotSaved;
    }
    RecordParameterCopy(kDefaultTextParameterFile);
    if (!PlanEdit(line, plan)) {
      return kControlCopyValueUnusable;
    }
  } else {
    if (!PlanEdit(line, plan)) {
      return kControlCopyValueUnusable;
    }
    if (const int saved = SaveInitFile(); saved != 0) {
      return saved;
    }
  }

  const int down = ShutdownWithFallback(
      {kControlCopyShutdownNotRun, kControlCopyImmediateNotRun, kControlCopyNotDown, false});
  if (down != 0) {
    return down;
  }

  platform::RepaintMainWindow();
  WriteJournal("Processing... Please wait..", kJournalPlain);
  WriteJournal("All control files: " + plan.oldValue, kJournalPlain);
  WriteJournal("Last control file " + plan.lastControlFile, kJournalPlain);
  WriteJournal("New control file will be " + plan.newPath, kJournalPlain);
  platform::RepaintMainWindow();
  WriteJournal("New string will be " + plan.newValue, kJournalPlain);

  if (!release9) {
    RecordChangedFile(line.file, ParameterBackupName(line.file));
  }
  const std::string key = line.keyPrefix + plan.oldValue;
  if (CommentOutParameter(line.file, key) != 0) {
    return EditFailed("Unsuccesful attempt to change init.ora!", kControlCopyCommentOutFailed);
  }
  if (AddParameterLine(line.file, "#" + key, line.newLinePrefix + plan.newValue + "\n") != 0) {
    return EditFailed("Unsuccesful attempt to change init.ora!", kControlCopyAddLineFailed);
  }
  if (release9 && ConvertParameterFile(1, "") != 0) {
    return EditFailed("Unsuccesful attempt to re-create spfile!", kControlCopySpfileFailed);
  }
  WriteJournal("File " + line.file + " has been changed succesfully!", kJournalPlain);

  const std::string& last = plan.lastControlFile;
  if (!platform::CopyFileReplacing(last, plan.newPath)) {
    return EditFailed("Unsuccesful attempt to copy " + last + " to " + plan.newPath,
                      kControlCopyFailed);
  }
  WriteJournal(last + " has been copied into " + plan.newPath + " successfully!", kJournalPlain);

  if (StartupDatabase("open") != 0) {
    WriteJournal("Oracle Server startup open failed!", kJournalError);
    return kControlCopyStartupNotRun;
  }
  if (CountSpoolLines("Database opened.\n") != 1) {
    WriteJournal(
        "Database startup open is failed! See svr" + MF->InstanceSid + ".log for more information!",
        kJournalError);
    return kControlCopyNotOpened;
  }
  platform::RemoveFile(SpoolFileName());
  WriteJournal("Processing OK", kJournalPlain);
  return 0;
}
