// Every step of an edit failing in turn: the parameter file under its own path
// must at every moment be whole, with its old or its new content, and an edit
// that did not complete must say so with the report for the step that failed.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "paramfile/parameter_file.h"
#include "platform/fake/file_faults.h"
#include "platform/text_file.h"
#include "support/form_fixture.h"

namespace {

using platform::fake::BoxKind;
using platform::fake::FileOperation;
using platform::fake::View;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

using Lines = std::vector<std::string>;

constexpr char kPath[] = "initORCL.ora";
constexpr char kBackup[] = "initOora.old";
constexpr char kLog[] = "ou310303.log";
constexpr int kMostOperations = 200;

class ParameterFaultTest : public testing_support::FormFixture {
 protected:
  ~ParameterFaultTest() override {
    platform::fake::FailFileOperation(0);
    platform::fake::SetFileOperationHook(nullptr);
  }
};

TEST_F(ParameterFaultTest, FakeFailsExactlyTheChosenOperation) {
  WriteBytes("a.txt", "one\r\ntwo\r\n");
  platform::fake::FailFileOperation(3);
  auto file = platform::OpenTextFile("a.txt", platform::TextFileMode::Read);
  ASSERT_NE(file, nullptr);
  std::string piece;
  EXPECT_TRUE(file->ReadPiece(10, piece));
  EXPECT_EQ(piece, "one\n");
  EXPECT_FALSE(platform::fake::FileFaultFired());
  EXPECT_FALSE(file->ReadPiece(10, piece));
  EXPECT_TRUE(file->Failed());
  EXPECT_EQ(errno, EIO);
  EXPECT_TRUE(platform::fake::FileFaultFired());
  EXPECT_EQ(platform::fake::FailedFileOperation().what, "read");
  EXPECT_EQ(platform::fake::FailedFileOperation().path, "a.txt");
  EXPECT_EQ(platform::fake::FileOperationCount(), 3);

  platform::fake::FailFileOperation(0);
  file = platform::OpenTextFile("a.txt", platform::TextFileMode::Read);
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->ReadPiece(10, piece));
  EXPECT_FALSE(file->Failed());
  EXPECT_FALSE(platform::fake::FileFaultFired());
}

struct Scenario {
  const char* name;
  std::function<int()> edit;
  std::string before;
  std::string after;
  Lines entries;                 // in the journal view when the edit stands
  std::string unreadableReport;  // when the backup cannot be read back
};

Lines ViewLinesAfterFirst(const TMF& form) {
  return Lines(form.Memo1.Lines().begin() + 1, form.Memo1.Lines().end());
}

TEST_F(ParameterFaultTest, EveryFailingStepLeavesTheFileWholeAndIsReported) {
  const std::string before =
      "db_name = ORCL\r\ncontrol_files = (a, b)\r\n# log_archive_start = true\r\n"
      "#control_files=(a,b)\r\n";
  const Scenario scenarios[] = {
      {"CommentOutParameter",
       [] { return CommentOutParameter(kPath, "control_files=(a,b)"); },
       before,
       "db_name = ORCL\r\n#control_files = (a, b)\r\n# log_archive_start = true\r\n"
       "##control_files=(a,b)\r\n",
       {"  The next string has been commented control_files = (a, b)\n",
        "  The next string has been commented #control_files=(a,b)\n"},
       "Cannot open for writeinitORCL.ora"},
      {"AddParameterLine",
       [] {
         return AddParameterLine(kPath, "# log_archive_start = true", "log_archive_start = true\n");
       },
       before,
       "db_name = ORCL\r\ncontrol_files = (a, b)\r\n# log_archive_start = true\r\n"
       "log_archive_start = true\r\n#control_files=(a,b)\r\n",
       {"  The next string has been added into initORCL.ora: log_archive_start = true\n"},
       "Cannot open file for writing initORCL.ora"},
  };
  const std::string ioError = std::strerror(EIO);
  const std::string olderBackup = "an older backup\r\n";

  for (const Scenario& s : scenarios) {
    std::set<std::string> failedSteps;
    bool completed = false;
    int nth = 1;
    for (; nth <= kMostOperations && !completed; ++nth) {
      SCOPED_TRACE(std::string(s.name) + ", failing operation " + std::to_string(nth));
      form.Memo1.SetLines({""});
      platform::fake::ResetView();
      std::filesystem::remove(kLog);
      WriteBytes(kPath, s.before);
      WriteBytes(kBackup, olderBackup);

      // Between any two steps the file is whole.
      platform::fake::SetFileOperationHook([&](const FileOperation&) {
        const std::string now = ReadBytes(kPath);
        EXPECT_TRUE(now == s.before || now == s.after) << now;
      });
      platform::fake::FailFileOperation(nth);
      const int result = s.edit();
      platform::fake::SetFileOperationHook(nullptr);
      const bool fired = platform::fake::FileFaultFired();
      const FileOperation failed = platform::fake::FailedFileOperation();
      platform::fake::FailFileOperation(0);

      const std::string now = ReadBytes(kPath);
      EXPECT_FALSE(std::filesystem::exists(std::string(kPath) + ".new"));
      if (!fired || result == 0) {
        // The edit stands. A fault can only have hit the journal afterwards.
        completed = !fired;
        EXPECT_EQ(result, 0);
        EXPECT_EQ(now, s.after);
        EXPECT_EQ(ReadBytes(kBackup), s.before);
        if (fired) {
          EXPECT_EQ(failed.path, kLog) << failed.what;
        } else {
          EXPECT_EQ(ViewLinesAfterFirst(form), s.entries);
          EXPECT_TRUE(View().boxes.empty());
        }
        continue;
      }

      EXPECT_EQ(result, -1);
      EXPECT_EQ(now, s.before);
      failedSteps.insert(failed.what);
      if (failed.what == "copy") {
        ASSERT_EQ(View().boxes.size(), 1u);
        EXPECT_EQ(View().boxes[0].kind, BoxKind::Message);
        EXPECT_EQ(View().boxes[0].text,
                  "Cannot rename file initORCL.ora into initOora.old, error: " + ioError);
        EXPECT_EQ(ViewLinesAfterFirst(form), Lines{});
        continue;
      }
      std::string report;
      if (failed.path == kBackup) {
        report = s.unreadableReport;  // opening or reading the backup
      } else if (failed.path == std::string(kPath) + ".new" || failed.what == "move") {
        report = "Cannot open for writeinitORCL.ora";
      } else {
        ADD_FAILURE() << "edit failed at " << failed.what << " of " << failed.path;
        continue;
      }
      EXPECT_EQ(ReadBytes(kBackup), s.before);
      EXPECT_EQ(ViewLinesAfterFirst(form), Lines{"  " + report});
      ASSERT_EQ(View().boxes.size(), 1u);
      EXPECT_EQ(View().boxes[0].kind, BoxKind::Error);
      EXPECT_EQ(View().boxes[0].text, report);
    }
    EXPECT_TRUE(completed) << s.name;
    EXPECT_EQ(failedSteps, (std::set<std::string>{"copy", "open-read", "read", "open-create",
                                                  "write", "commit", "move"}))
        << s.name;
  }
}

}  // namespace
