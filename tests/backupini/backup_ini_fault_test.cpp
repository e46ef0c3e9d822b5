// KELDAR.INI with every file operation of its writing failing in turn: the
// file under its own name is never half written (it is the earlier whole file,
// or none, or the new whole file), nothing is left beside it, and a failure is
// an error entry naming keldar.ini.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/run_state.h"
#include "backupini/backup_ini.h"
#include "platform/fake/file_faults.h"
#include "platform/fake/scripted_view.h"
#include "support/form_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::fake::BoxKind;
using platform::fake::View;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

constexpr char kCannotCreate[] =
    "It's impossible to create file keldar.ini.  Processing is not possible!";
constexpr char kCannotWrite[] =
    "It's impossible to write file keldar.ini.  Processing is not possible!";
constexpr char kEarlierFile[] = "; an earlier run's whole file\r\nSERVER_NAME = OLD\r\n\r\n";
constexpr int kMostOperations = 100;

class BackupIniFaultTest : public testing_support::FormFixture {
 protected:
  BackupIniFaultTest() {
    ConnectString = "ORCL";
    ConnectUser = "SYS";
    ServerRelease = "9.2.0.1.0";
    form.Edit2.SetText("change_on_install");
    form.ComboBox1.SetText("ORCL");
    form.Edit1.SetText("C:\\BACKUP");
  }
  ~BackupIniFaultTest() override { platform::fake::FailFileOperation(0); }

  // The files of the current directory but the day's log file.
  std::vector<std::string> FilesHere() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path())) {
      const std::string name = entry.path().filename().string();
      if (name != "ou310303.log") {
        names.push_back(name);
      }
    }
    return names;
  }
};

TEST_F(BackupIniFaultTest, AFailureAnywhereLeavesNoHalfFileAndIsReported) {
  // The whole file as a run without faults writes it.
  WriteBackupIni();
  const std::string whole = ReadBytes(dir.Path() / "keldar.ini");
  ASSERT_EQ(whole.rfind("; Obligatory - Connect string\r\nSERVER_NAME = ORCL\r\n", 0), 0u);
  ASSERT_TRUE(whole.ends_with("SERVER_PORT = 1521\r\n\r\n"));
  ASSERT_TRUE(View().boxes.empty());

  for (const bool earlierFile : {false, true}) {
    std::set<std::string> failedOperations;
    for (int nth = 1; nth <= kMostOperations; ++nth) {
      SCOPED_TRACE(testing::Message() << "earlier file " << earlierFile << ", operation " << nth);
      fs::remove(dir.Path() / "keldar.ini");
      if (earlierFile) {
        WriteBytes(dir.Path() / "keldar.ini", kEarlierFile);
      }
      platform::fake::ResetView();
      platform::fake::FailFileOperation(nth);
      WriteBackupIni();
      const bool fired = platform::fake::FileFaultFired();
      const platform::fake::FileOperation failed = platform::fake::FailedFileOperation();
      platform::fake::FailFileOperation(0);
      if (!fired) {
        // Past the last operation: the new file, whole, and nothing said.
        EXPECT_EQ(ReadBytes(dir.Path() / "keldar.ini"), whole);
        EXPECT_TRUE(View().boxes.empty());
        break;
      }
      failedOperations.insert(failed.what);
      SCOPED_TRACE(failed.what + " " + failed.path);
      EXPECT_EQ(FilesHere(),
                earlierFile ? std::vector<std::string>{"keldar.ini"} : std::vector<std::string>{});
      EXPECT_EQ(ReadBytes(dir.Path() / "keldar.ini"), earlierFile ? kEarlierFile : "");
      ASSERT_EQ(View().boxes.size(), 1u);
      EXPECT_EQ(View().boxes[0].kind, BoxKind::Error);
      EXPECT_EQ(View().boxes[0].text,
                failed.what == "write" || failed.what == "commit" ? kCannotWrite : kCannotCreate);
      EXPECT_EQ(form.Memo1.Lines().back(), "  " + View().boxes[0].text);
    }
    // Each kind of operation of the writing was made to fail.
    EXPECT_EQ(failedOperations, (std::set<std::string>{"open-create", "write", "commit", "move"}));
  }
}

}  // namespace
