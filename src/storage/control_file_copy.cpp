#include "storage/control_file_copy.h"

#include <string>

#include "app/main_form.h"
#include "journal/journal.h"
#include "paramfile/parameter_file.h"
#include "paramfile/parameter_file_conversion.h"
#include "platform/application.h"
#include "platform/file_system.h"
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

// Before anything is shut down or edited: a value the program cannot extend
// would otherwise leave the instance down with a parameter it cannot read.
bool ValueCanBeExtended(const ControlFilesLine& line) {
  std::string extended;
  if (!FileList.empty() && ExtendControlFilesValue(ReadParameterValue(line.file, line.name), "X",
                                                   ReleaseKind, extended)) {
    return true;
  }
  WriteJournal("The control_files line of " + line.file +
                   " is missing, empty or does not end on its own line: no control file can be "
                   "added to it. Nothing has been changed!",
               kJournalError);
  return false;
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

  if (release9) {
    if (ConvertParameterFile(0, "") != 0) {
      WriteJournal("Unsuccessful attempt to create pfile from spfile!", kJournalError);
      return kControlCopyNotSaved;
    }
    if (!ValueCanBeExtended(line)) {
      return kControlCopyValueUnusable;
    }
  } else {
    if (!ValueCanBeExtended(line)) {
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
  const std::string oldValue = ReadParameterValue(line.file, line.name);
  WriteJournal("All control files: " + oldValue, kJournalPlain);
  const std::string last = FileList.back();
  WriteJournal("Last control file " + last, kJournalPlain);
  const std::string newPath = NewControlFilePath(last, MF->Edit1.Text(), ReleaseKind);
  WriteJournal("New control file will be " + newPath, kJournalPlain);
  platform::RepaintMainWindow();

  std::string newValue;
  if (!ExtendControlFilesValue(oldValue, newPath, ReleaseKind, newValue)) {
    // The file changed under us since the check: nothing has been edited.
    return EditFailed("Unsuccesful attempt to change init.ora!", kControlCopyValueUnusable);
  }
  WriteJournal("New string will be " + newValue, kJournalPlain);

  const std::string key = line.keyPrefix + oldValue;
  if (CommentOutParameter(line.file, key) != 0) {
    return EditFailed("Unsuccesful attempt to change init.ora!", kControlCopyCommentOutFailed);
  }
  if (AddParameterLine(line.file, "#" + key, line.newLinePrefix + newValue + "\n") != 0) {
    return EditFailed("Unsuccesful attempt to change init.ora!", kControlCopyAddLineFailed);
  }
  if (release9 && ConvertParameterFile(1, "") != 0) {
    return EditFailed("Unsuccesful attempt to re-create spfile!", kControlCopySpfileFailed);
  }
  WriteJournal("File " + line.file + " has been changed succesfully!", kJournalPlain);

  if (!platform::CopyFileReplacing(last, newPath)) {
    return EditFailed("Unsuccesful attempt to copy " + last + " to " + newPath, kControlCopyFailed);
  }
  WriteJournal(last + " has been copied into " + newPath + " successfully!", kJournalPlain);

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
