// A script or restart batch that cannot be written whole never runs: the
// files fail at the chosen write, and nothing half written is left or started.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/fake/file_faults.h"
#include "platform/fake/scripted_view.h"
#include "script_fixture.h"
#include "scripts/script_runner.h"
#include "scripts/service_restart.h"
#include "scripts/shutdown_startup.h"

namespace {

using platform::fake::Processes;
using platform::fake::View;
using testing_support::Lines;

class ScriptFaultTest : public testing_support::FakeUtilityFixture {
 protected:
  ~ScriptFaultTest() override { platform::fake::FailFileOperation(0); }

  // Fails the first write to the file, wherever it comes.
  void FailFirstWriteTo(const std::string& path) {
    int count = 0;
    int failAt = 0;
    platform::fake::SetFileOperationHook([&](const platform::fake::FileOperation& operation) {
      ++count;
      if (failAt == 0 && operation.what == "write" && operation.path == path) {
        failAt = count;
      }
    });
    // A dry run finds the number of that write; the real run fails it.
    run_();
    platform::fake::SetFileOperationHook({});
    ASSERT_GT(failAt, 0);
    cleanUp_();
    platform::fake::FailFileOperation(failAt);
  }

  std::function<void()> run_;
  std::function<void()> cleanUp_;
};

TEST_F(ScriptFaultTest, ScriptThatCannotBeWrittenWholeIsNotRun) {
  run_ = [] { ShutdownDatabase("immediate"); };
  cleanUp_ = [this] {
    std::filesystem::remove(DriveC("sORCL.sql"));
    Processes().calls.clear();
    ClearJournal();
  };
  FailFirstWriteTo("c:\\sORCL.sql");
  EXPECT_EQ(ShutdownDatabase("immediate"), -1);
  EXPECT_TRUE(platform::fake::FileFaultFired());
  EXPECT_FALSE(std::filesystem::exists(DriveC("sORCL.sql")));
  EXPECT_TRUE(Processes().calls.empty());
  EXPECT_EQ(Entries(), Lines{"  It's impossible to create file c:\\sORCL.sql.  Processing is not "
                             "possible!"});
}

TEST_F(ScriptFaultTest, BatchThatCannotBeWrittenWholeIsNotRun) {
  ServiceList = {"OracleServiceORCL", "OracleOraHome92TNSListener"};
  run_ = [] { RestartOracleServices(); };
  cleanUp_ = [this] {
    Processes().calls.clear();
    ClearJournal();
  };
  FailFirstWriteTo("c:\\soORCL.bat");
  RestartOracleServices();
  EXPECT_TRUE(platform::fake::FileFaultFired());
  EXPECT_FALSE(std::filesystem::exists(DriveC("soORCL.bat")));
  EXPECT_TRUE(Processes().calls.empty());
  ASSERT_EQ(View().boxes.size(), 1u);
  EXPECT_EQ(View().boxes[0].text,
            "It's impossible to create file c:\\soORCL.bat.  Processing is not possible!");
}

}  // namespace
