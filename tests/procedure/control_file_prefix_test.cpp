// A control file counts as inside the backup directory when its path begins
// with the directory in any letter case, as the server may report it
// (c:\backup\x.ctl for the directory C:\BACKUP): no copy is added, and the
// closing checks after a change agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "played_procedure_fixture.h"
#include "procedure/run_report.h"

namespace {

namespace fs = std::filesystem;

using ControlFilePrefixTest = testing_support::PlayedProcedureFixture;

TEST_F(ControlFilePrefixTest, APathInTheBackupDirectoryCountsInAnyLetterCase) {
  for (const char* inBackup : {"c:\\backup\\x.ctl", "C:\\Backup\\CONTROL02.CTL"}) {
    SCOPED_TRACE(inBackup);
    model.controlFiles = std::string("C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL, ") + inBackup;
    // The archiver is off, so the server is changed and checked again.
    model.archiver = "STOPPED";
    onScript = [this](const std::string& kind) {
      if (kind == "startup open") {
        model.archiver = "STARTED";
      }
    };
    kinds.clear();
    testing_support::WriteBytes(DriveC("oracle/ora81/DATABASE/initORCL.ora"),
                                testing_support::kInit81);
    Run();
    const std::vector<std::string> journal = Journal();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "  Control files configuration - OK!"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "  Try to add new control file... "), 0);
    EXPECT_EQ(kinds, (std::vector<std::string>{"shutdown immediate", "startup open"}));
    EXPECT_TRUE(Finished()) << testing::PrintToString(journal);
    const RunReport& report = LastRunReport();
    EXPECT_TRUE(StateOf(report.before, Setting::ControlFile).inOrder);
    EXPECT_TRUE(StateOf(report.after, Setting::ControlFile).inOrder);
    EXPECT_TRUE(report.ready);
  }
}

}  // namespace
