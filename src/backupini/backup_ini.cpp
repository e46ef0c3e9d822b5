#include "backupini/backup_ini.h"

#include <string>

#include "app/main_form.h"
#include "journal/journal.h"
#include "platform/text_file.h"

void WriteBackupIni() {
  const std::string fileName = "keldar.ini";
  const auto file = platform::OpenTextFile(fileName, platform::TextFileMode::Create);
  if (!file) {
    WriteJournal("It's impossible to create file " + fileName + ".  Processing is not possible!",
                 kJournalError);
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
    written = file->Write(piece) && written;
  }
  // A full disk must not leave KELDAR a half file with nothing said.
  if (!written || !file->Commit()) {
    WriteJournal("File " + fileName + " could not be written whole: it may be incomplete!",
                 kJournalError);
  }
}
