// Under Wine on a provisioned 9.2 server that starts from its server
// parameter file (ora92_needs_everything), with sqlplusw.exe really started:
// the control file copy through "c:\pfile.ora" and a rebuilt server parameter
// file, and the redo log members in the backup directory. The tests run in
// order on one server.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "paramfile/parameter_file_conversion.h"
#include "storage/control_file_copy.h"
#include "storage/redo_log_members.h"
#include "wine_storage_fixture.h"

namespace {

const char kHome[] = "C:\\oracle\\ora92";
const char kSpfile[] = "C:\\oracle\\ora92\\DATABASE\\spfileORCL.ora";

class Storage92UnderWine : public testing_support::WineStorageFixture {
 protected:
  Storage92UnderWine() { UseStorageServer(kHome, kRelease9, ""); }
  ~Storage92UnderWine() override { DeleteFileA(ProgramFolderCopy().c_str()); }
};

TEST_F(Storage92UnderWine, ControlFileCopyOpensWithTheCopyLastInTheList) {
  ASSERT_FALSE(State().spfileInUse.empty());
  FileList = State().ControlFiles();
  ASSERT_EQ(FileList.size(), 3u);
  ASSERT_EQ(AddControlFileCopy(), 0) << testing::PrintToString(Entries());

  const standin::InstanceState state = State();
  EXPECT_EQ(state.status, standin::Status::Open);
  // Started again from the rebuilt server parameter file, which lists the copy.
  EXPECT_FALSE(state.spfileInUse.empty());
  const std::vector<std::string> files = state.ControlFiles();
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files.back(), "C:\\BACKUP\\CONTROL04.CTL");
  EXPECT_NE(ReadFile(kSpfile).find("'C:\\BACKUP\\CONTROL04.CTL'"), std::string::npos)
      << ReadFile(kSpfile);
  EXPECT_EQ(ReadFile("C:\\BACKUP\\CONTROL04.CTL"), ReadFile(FileList.back()));
  const std::string pfile = ReadFile("c:\\pfile.ora");
  EXPECT_NE(pfile.find("#*.control_files"), std::string::npos) << pfile;
  EXPECT_NE(pfile.find("\r\n*.control_files='C:\\oracle"), std::string::npos) << pfile;
  EXPECT_TRUE(Journalled("  File c:\\pfile.ora has been changed succesfully!"));
  EXPECT_EQ(Entries().back(), "  Processing OK");
  EXPECT_FALSE(Exists("svrORCL.log"));
  EXPECT_TRUE(platform::fake::View().boxes.empty());
}

TEST_F(Storage92UnderWine, EveryGroupGetsAMemberInTheBackupDirectory) {
  AddMembersAndExpectOneInEveryGroup(
      3, [](const std::string& group) { return "C:\\BACKUP\\REDO0" + group + ".LOG"; });
  EXPECT_EQ(FileList.size(), 3u);
  EXPECT_TRUE(Exists("svr.log"));
  EXPECT_TRUE(platform::fake::View().boxes.empty());
}

}  // namespace
