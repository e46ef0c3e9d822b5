#include "backupini/backup_ini.h"

#include <string>

#include "app/main_form.h"
#include "journal/journal.h"
#include "platform/file_system.h"
#include "platform/text_file.h"

namespace {

constexpr char kFileName[] = "keldar.ini";

void ReportFailure(const char* verb) {
  WriteJournal(std::string("It's impossible to ") + verb + " file " + kFileName +
                   ".  Processing is not possible!",
               kJournalError);
}

}  // namespace

// Written beside its place and moved there whole: KELDAR never finds a half
// file under the name, and an earlier whole file stays until the new one is
// complete.
void WriteBackupIni() {
  const std::string fresh = std::string(kFileName) + ".new";
  auto file = platform::OpenTextFile(fresh, platform::TextFileMode::Create);
  if (!file) {
    ReportFailure("create");
    return;
  }
  // KELDAR reads the password from here: it is its own file and needs it in clear.
  const std::string pieces[] = {
      "; Obligatory - Connect string\n",
      "SERVER_NAME = " + ConnectString + "\n\n",
      "; Obligatory - User Name\n",
      "USER_NAME = " + ConnectUser + "\n\n",
      "; Obligatory - Password\n",
      "USER_PASS = " + MF->Edit2.Text() + "\n\n",
      "; Obligatory -  Oracle SID\n",
      "SERVER_SID = " + MF->ComboBox1.Text() + "\n\n",
      "; Obligatory - Offline Copies Directory\n",
      "COPIES_DIR = " + MF->Edit1.Text() + "\n\n",
      "; Obligatory - Time for backup beginning\n",
      "TIME_BACKUP = 02:00\n\n",
      "; Obligatory - Time for backup repeating\n",
      "TIME_PERIOD = 1\n\n",
      "; Numver of copies into keep\n",
      "COPIES_NUMBER = 4\n\n",
      "; ORACLE Version\n",
      "ORACLE_VERSION = " + ServerRelease + "\n\n",
      "; DEBUG mode\n",
      "DEBUG = NO\n\n",
      "; LANGUAGE , default = ENGLISH\n",
      "LANG = ENGLISH\n\n",
      "; TIME FOR TRANSACTION END, default = 10 min\n",
      "TIME_TRANS = 10\n\n",
      ";  Oracle Listener Port, default - 1521\n",
      "SERVER_PORT = 1521\n\n",
  };
  bool written = true;
  for (const std::string& piece : pieces) {
    if (!file->Write(piece)) {
      written = false;
      break;
    }
  }
  written = written && file->Commit();
  file.reset();  // closed before it is moved
  if (!written) {
    platform::RemoveFile(fresh);
    ReportFailure("write");
    return;
  }
  if (!platform::MoveFileReplacing(fresh, kFileName)) {
    platform::RemoveFile(fresh);
    ReportFailure("create");
  }
}
