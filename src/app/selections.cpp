// The operator's choices: instance and connect string follow each other, and
// the backup directory is picked with the file dialog.
#include <string>

#include "app/main_form.h"
#include "app/run_state.h"
#include "common/text_rules.h"
#include "journal/journal.h"
#include "platform/current_directory.h"
#include "platform/file_dialog.h"
#include "platform/process.h"

namespace {

// The alias of a connect-string entry; empty when the text is no entry.
std::string AliasOf(const std::string& entry) {
  return Pos(":", entry) == 0 ? "" : TextBefore(entry, ":");
}

}  // namespace

void TMF::ComboBox1Change() {
  const std::string instance = ComboBox1.Text();
  const std::string fieldStart = std::string(":").append(instance);
  const std::vector<std::string>& entries = ComboBox2.Items();
  int match = -1;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (Pos(fieldStart, entries[i]) != 0) {
      match = static_cast<int>(i);
    }
  }
  InstanceSid = instance;
  if (match >= 0) {
    ComboBox2.SetItemIndex(match);
  }
  ConnectString = AliasOf(ComboBox2.Text());
}

void TMF::ComboBox2Change() {
  // The fourth field of alias:host:port:SID.
  std::string sid = ComboBox2.Text();
  for (int field = 0; field < 3; ++field) {
    sid = Copy(sid, static_cast<long long>(Pos(":", sid)) + 1, static_cast<long long>(sid.size()));
  }
  const std::vector<std::string>& instances = ComboBox1.Items();
  int match = -1;
  for (std::size_t i = 0; i < instances.size(); ++i) {
    if (instances[i] == sid) {
      match = static_cast<int>(i);
    }
  }
  if (match >= 0) {
    ComboBox1.SetItemIndex(match);
  }
  InstanceSid = ComboBox1.Text();
  ConnectString = AliasOf(ComboBox2.Text());
}

void TMF::SpeedButton1Click() {
  // The dialog may change the current directory, where the log file lies.
  const std::string currentDirectory = platform::CurrentDirectory();
  if (platform::ExecuteOpenDialog(OpenDialog1)) {
    const std::string directory =
        platform::LocaleUpperCase(ExtractFilePath(OpenDialog1.FileName()));
    BackupDir = Copy(directory, 1, static_cast<long long>(directory.size()) - 1);
    Edit1.SetText(BackupDir);
  }
  if (!platform::ChangeCurrentDirectory(currentDirectory)) {
    // The log file and every file the tool writes by a relative name would
    // land elsewhere from now on.
    WriteJournal("Cannot return to the directory " + currentDirectory +
                     " after the directory choice: the log file and the files of this run are "
                     "written to " +
                     platform::CurrentDirectory() + " from now on",
                 kJournalError);
  }
  Edit2.SetFocus();
  // "Begin" itself refuses to start without a directory.
  Button2.SetEnabled(true);
}
