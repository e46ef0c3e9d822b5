// Under Wine on a provisioned 8.1.7 server (ora817_needs_everything), with
// sqlplusw.exe really started: the control file copy and the redo log
// members in the backup directory, then a copy that a locked file in the way
// stops (-7) and a startup the server refuses (-9). The tests run in order on
// one server; the server's state afterwards is the proof.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scripts/script_runner.h"
#include "scripts/shutdown_startup.h"
#include "storage/control_file_copy.h"
#include "storage/redo_log_members.h"
#include "wine_storage_fixture.h"

namespace {

const char kHome[] = "C:\\oracle\\ora81";
const char kInit[] = "C:\\oracle\\ora81\\DATABASE\\initORCL.ora";
const char kRestoreAdvice[] = "You MUST restore basic parameters and restart Oracle Services";

class Storage817UnderWine : public testing_support::WineStorageFixture {
 protected:
  Storage817UnderWine() { UseStorageServer(kHome, kRelease81, kInit); }

  // The control_files line now in force in the init file.
  std::string ControlFilesLine() const {
    const std::string init = ReadFile(kInit);
    const std::size_t start = init.find("\ncontrol_files = ");
    if (start == std::string::npos) {
      return "";
    }
    return init.substr(start + 1, init.find("\r\n", start + 1) - start - 1);
  }
};

TEST_F(Storage817UnderWine, ControlFileCopyOpensWithTheCopyLastInTheList) {
  const std::string before = ReadFile(kInit);
  FileList = State().ControlFiles();
  ASSERT_EQ(FileList.size(), 3u);
  ASSERT_EQ(AddControlFileCopy(), 0) << testing::PrintToString(Entries());

  const standin::InstanceState state = State();
  EXPECT_EQ(state.status, standin::Status::Open);
  const std::vector<std::string> files = state.ControlFiles();
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files.back(), "C:\\BACKUP\\CONTROL04.CTL");
  // Copied while down, then opened and closed with the others: still alike.
  EXPECT_EQ(ReadFile("C:\\BACKUP\\CONTROL04.CTL"), ReadFile(FileList.back()));
  EXPECT_EQ(ControlFilesLine(),
            "control_files = (\"C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL\", "
            "\"C:\\oracle\\oradata\\ORCL\\CONTROL02.CTL\", "
            "\"C:\\oracle\\oradata\\ORCL\\CONTROL03.CTL\", \"C:\\BACKUP\\CONTROL04.CTL\")");
  EXPECT_NE(ReadFile(kInit).find("#control_files = (\"C:\\oracle"), std::string::npos);
  EXPECT_EQ(ReadFile("C:\\oracle\\ora81\\DATABASE\\initORCL.or_"), before);
  EXPECT_EQ(ReadFile("initORCL.or_"), before);
  EXPECT_EQ(Entries().back(), "  Processing OK");
  EXPECT_FALSE(Exists("svrORCL.log"));
  EXPECT_TRUE(platform::fake::View().boxes.empty());
}

TEST_F(Storage817UnderWine, EveryGroupGetsAMemberInTheBackupDirectory) {
  const std::vector<std::string> added = AddMembersAndExpectOneInEveryGroup(
      3, [](const std::string& group) { return "C:\\BACKUP\\REDO0" + group + ".LOG"; });
  for (const std::string& member : added) {
    EXPECT_TRUE(Exists(member));
  }
  EXPECT_EQ(FileList, (std::vector<std::string>{
                          "1:C:\\oracle\\oradata\\ORCL\\REDO01.LOG=C:\\BACKUP\\REDO01.LOG",
                          "2:C:\\oracle\\oradata\\ORCL\\REDO02.LOG=C:\\BACKUP\\REDO02.LOG",
                          "3:C:\\oracle\\oradata\\ORCL\\REDO03.LOG=C:\\BACKUP\\REDO03.LOG"}));
  EXPECT_TRUE(Journalled("     Log C:\\oracle\\oradata\\ORCL\\REDO02.LOG"));
  EXPECT_NE(ReadFile("svr.log").find("Database altered."), std::string::npos);
  EXPECT_TRUE(platform::fake::View().boxes.empty());
}

TEST_F(Storage817UnderWine, LockedFileInTheWayOfTheCopyStopsItBeforeTheShutdown) {
  FileList = State().ControlFiles();
  ASSERT_EQ(FileList.back(), "C:\\BACKUP\\CONTROL04.CTL");
  const std::string before = ControlFilesLine();
  // Another program holds a file of the new name open, sharing nothing: the
  // copy could not land, so nothing is shut down or edited.
  HANDLE inTheWay = CreateFileA("C:\\BACKUP\\CONTROL05.CTL", GENERIC_WRITE, 0, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(inTheWay, INVALID_HANDLE_VALUE);
  const int result = AddControlFileCopy();
  CloseHandle(inTheWay);
  ASSERT_EQ(result, kControlCopyValueUnusable) << testing::PrintToString(Entries());

  const std::string refusal =
      "The file C:\\BACKUP\\CONTROL05.CTL exists and cannot be replaced: the control file cannot "
      "be copied to it. Remove it or make it writable. Nothing has been changed!";
  EXPECT_EQ(Entries().back(), "  " + refusal);
  EXPECT_TRUE(ErrorBoxShown(refusal));
  EXPECT_FALSE(Journalled("  Try to shutdown Oracle..."));
  EXPECT_EQ(State().status, standin::Status::Open);
  EXPECT_EQ(ControlFilesLine(), before);
  EXPECT_EQ(State().ControlFiles().size(), 4u);
}

TEST_F(Storage817UnderWine, StartupRefusedGivesMinus9AndLeavesTheSpool) {
  // The last file of the list is an old copy that no longer agrees with the
  // others: the server will not mount with its copy among them.
  ASSERT_TRUE(CreateDirectoryA("C:\\OLDCTL", nullptr));
  ASSERT_TRUE(
      CopyFileA("C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL", "C:\\OLDCTL\\CONTROL07.CTL", FALSE));
  ASSERT_EQ(ShutdownDatabase("immediate"), 0);
  ASSERT_EQ(StartupDatabase("open"), 0);
  ASSERT_NE(ReadFile("C:\\OLDCTL\\CONTROL07.CTL"),
            ReadFile("C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL"));
  form.Memo1.SetLines({""});
  FileList = State().ControlFiles();
  FileList.push_back("C:\\OLDCTL\\CONTROL07.CTL");

  ASSERT_EQ(AddControlFileCopy(), kControlCopyNotOpened) << testing::PrintToString(Entries());
  const std::string refused =
      "Database startup open is failed! See svrORCL.log for more information!";
  EXPECT_EQ(Entries().back(), "  " + refused);
  EXPECT_TRUE(ErrorBoxShown(refused));
  EXPECT_TRUE(
      Journalled("  C:\\OLDCTL\\CONTROL07.CTL has been copied into "
                 "C:\\BACKUP\\CONTROL08.CTL successfully!"));
  // The spool stays for the operator, with the server's reason in it.
  ASSERT_TRUE(Exists("svrORCL.log"));
  EXPECT_EQ(CountSpoolLines("Database opened.\n"), 0);
  EXPECT_NE(ReadFile("svrORCL.log").find("ORA-"), std::string::npos) << ReadFile("svrORCL.log");
  EXPECT_NE(State().status, standin::Status::Open);
}

}  // namespace
