// Under Wine on a provisioned 8.0.4 server (ora804_needs_everything): the
// storage fixes through the batch file that sets ORACLE_SID and runs
// svrmgr30.exe, which logs on from the script's connect line. The tests run
// in order on one server.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "storage/control_file_copy.h"
#include "storage/redo_log_members.h"
#include "wine_storage_fixture.h"

namespace {

const char kHome[] = "C:\\orant";
const char kInit[] = "C:\\orant\\DATABASE\\initORCL.ora";

class Storage804UnderWine : public testing_support::WineStorageFixture {
 protected:
  Storage804UnderWine() { UseStorageServer(kHome, kRelease804, kInit); }
};

TEST_F(Storage804UnderWine, ControlFileCopyOpensWithTheCopyLastInTheList) {
  FileList = State().ControlFiles();
  ASSERT_EQ(FileList.size(), 2u);
  ASSERT_EQ(AddControlFileCopy(), 0) << testing::PrintToString(Entries());

  const standin::InstanceState state = State();
  EXPECT_EQ(state.status, standin::Status::Open);
  const std::vector<std::string> files = state.ControlFiles();
  ASSERT_EQ(files.size(), 3u);
  // The running number of CTL2ORCL.ORA stands ninth from the end.
  EXPECT_EQ(files.back(), "C:\\BACKUP\\CTL3ORCL.ORA");
  EXPECT_EQ(ReadFile("C:\\BACKUP\\CTL3ORCL.ORA"), ReadFile(FileList.back()));
  EXPECT_NE(ReadFile(kInit).find("\r\ncontrol_files = (\"C:\\orant\\DATABASE\\CTL1ORCL.ORA\", "
                                 "\"C:\\orant\\DATABASE\\CTL2ORCL.ORA\", "
                                 "\"C:\\BACKUP\\CTL3ORCL.ORA\")\r\n"),
            std::string::npos)
      << ReadFile(kInit);
  EXPECT_TRUE(Journalled("connect internal/********@ORCL;"));
  EXPECT_EQ(LogFile().find("change_on_install"), std::string::npos);
  EXPECT_FALSE(Exists("c:\\sORCL.sql"));
  EXPECT_EQ(Entries().back(), "  Processing OK");
  EXPECT_TRUE(platform::fake::View().boxes.empty());
}

TEST_F(Storage804UnderWine, EveryGroupGetsAMemberInTheBackupDirectory) {
  AddMembersAndExpectOneInEveryGroup(
      2, [](const std::string& group) { return "C:\\BACKUP\\LOG" + group + "ORCL.ORA"; });
  EXPECT_EQ(LogFile().find("change_on_install"), std::string::npos);
  EXPECT_TRUE(platform::fake::View().boxes.empty());
}

}  // namespace
