// The command lines every later script runs with: sqlplusw logging on from
// its command line, or for 8.0.4 a batch file that sets ORACLE_SID and runs
// svrmgr30.
#include <memory>

#include "app/main_form.h"
#include "app/run_state.h"
#include "journal/journal.h"
#include "platform/file_system.h"
#include "platform/text_file.h"
#include "procedure/procedure.h"
#include "scripts/script_runner.h"

namespace {

// "c:\svr" + SID + ".bat", as the file is named on disk.
std::string BatchFileName() {
  return "c:\\svr" + MF->InstanceSid + ".bat";
}

// Writes the two lines whole, or leaves no file: half a batch never runs.
bool WriteBatchFile(const std::string& path, const std::string& text) {
  std::unique_ptr<platform::TextFile> file =
      platform::OpenTextFile(path, platform::TextFileMode::Create);
  if (!file) {
    return false;
  }
  const bool written = file->Write(text) && file->Commit();
  file.reset();
  if (!written) {
    platform::RemoveFile(path);
  }
  return written;
}

}  // namespace

std::string ShownCommandString() {
  if (ReleaseKind == kRelease804) {
    return CommandString;
  }
  return ToolCommand + " \"sys/********@" + ConnectString + " as sysdba\"";
}

bool SetToolCommand() {
  TMF& form = *MF;
  if (ReleaseKind == kRelease804) {
    ToolCommand = OracleHome + "\\BIN\\svrmgr30.exe @c:\\s" + form.InstanceSid + ".sql";
    ScriptArgument = std::string(1, '0');
    // The trailing blank is the command line's; the file is made without it.
    CommandString = BatchFileName();
    CommandString += ' ';
    if (!WriteBatchFile(BatchFileName(),
                        "SET %ORACLE_SID=" + form.ComboBox1.Text() + "\n" + ToolCommand)) {
      WriteJournal(CannotCreateText(CommandString), kJournalError);
      return false;
    }
    ToolCommand = CommandString;
  } else {
    ToolCommand = OracleHome + "\\BIN\\sqlplusw.exe";
    CommandString =
        ToolCommand + " \"sys/" + ConnectPassword + "@" + ConnectString + " as sysdba\"";
    ScriptArgument = " @c:\\s" + form.InstanceSid + ".sql";
  }
  WriteJournal("------Command String -------------", kJournalPlain);
  WriteJournal(ShownCommandString(), kJournalPlain);
  WriteJournal("----------------------------------", kJournalPlain);
  return true;
}
