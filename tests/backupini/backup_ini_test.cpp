// KELDAR's INI file, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/run_state.h"
#include "backupini/backup_ini.h"
#include "platform/fake/scripted_view.h"
#include "support/form_fixture.h"

namespace {

using platform::fake::View;
using testing_support::ReadBytes;

class WriteBackupIniTest : public testing_support::FormFixture {
 protected:
  void Fill(const std::string& user, const std::string& password, const std::string& release) {
    ConnectString = "ORCL";
    ConnectUser = user;
    ServerRelease = release;
    form.Edit2.SetText(password);
    form.ComboBox1.SetText("ORCL");
    form.Edit1.SetText("C:\\BACKUP");
  }

  static std::string Expected(const std::string& user, const std::string& password,
                              const std::string& release) {
    return "; Obligatory - Connect string\r\nSERVER_NAME = ORCL\r\n\r\n"
           "; Obligatory - User Name\r\nUSER_NAME = " +
           user +
           "\r\n\r\n"
           "; Obligatory - Password\r\nUSER_PASS = " +
           password +
           "\r\n\r\n"
           "; Obligatory -  Oracle SID\r\nSERVER_SID = ORCL\r\n\r\n"
           "; Obligatory - Offline Copies Directory\r\nCOPIES_DIR = C:\\BACKUP\r\n\r\n"
           "; Obligatory - Time for backup beginning\r\nTIME_BACKUP = 02:00\r\n\r\n"
           "; Obligatory - Time for backup repeating\r\nTIME_PERIOD = 1\r\n\r\n"
           "; Numver of copies into keep\r\nCOPIES_NUMBER = 4\r\n\r\n"
           "; ORACLE Version\r\nORACLE_VERSION = " +
           release +
           "\r\n\r\n"
           "; DEBUG mode\r\nDEBUG = NO\r\n\r\n"
           "; LANGUAGE , default = ENGLISH\r\nLANG = ENGLISH\r\n\r\n"
           "; TIME FOR TRANSACTION END, default = 10 min\r\nTIME_TRANS = 10\r\n\r\n"
           ";  Oracle Listener Port, default - 1521\r\nSERVER_PORT = 1521\r\n\r\n";
  }
};

TEST_F(WriteBackupIniTest, WritesEveryEntryForEachReleaseAndReplacesAnOlderFile) {
  struct Case {
    std::string user, password, release;
  };
  const Case cases[] = {
      {"internal", "bintow", "8.0.4.0.0"},
      {"SYS", "change_on_install", "9.2.0.1.0"},
      {"SYS", "pass word=x", "8.1.7.0.0"},  // blanks and "=" go in unchanged
      {"SYS", "", "9.2.0.1.0"},
  };
  testing_support::WriteBytes(dir.Path() / "keldar.ini", std::string(5000, 'o'));
  for (const Case& c : cases) {
    Fill(c.user, c.password, c.release);
    WriteBackupIni();
    EXPECT_EQ(ReadBytes(dir.Path() / "keldar.ini"), Expected(c.user, c.password, c.release))
        << c.password;
  }
  EXPECT_TRUE(View().boxes.empty());
  EXPECT_EQ(form.Memo1.Lines(), std::vector<std::string>{""});
}

TEST_F(WriteBackupIniTest, AFileThatCannotBeCreatedIsReported) {
  Fill("SYS", "pw", "9.2.0.1.0");
  std::filesystem::create_directory(dir.Path() / "keldar.ini");
  WriteBackupIni();
  ASSERT_EQ(View().boxes.size(), 1u);
  EXPECT_EQ(form.Memo1.Lines().back(),
            "  It's impossible to create file keldar.ini.  Processing is not possible!");
}

}  // namespace
