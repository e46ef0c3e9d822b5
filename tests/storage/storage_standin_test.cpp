// The storage fixes end to end on the native build: the stand-in sqlplusw is
// really started on 8.1.7 and 9.2 servers laid out under the temporary drive
// root, and the tool's own session (the stand-in client library) lists the
// redo log members. The server's state afterwards is the proof.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "instance.h"
#include "script_fixture.h"
#include "session/data_module.h"
#include "standin_server.h"
#include "storage/control_file_copy.h"
#include "storage/redo_log_members.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;

struct Server {
  const char* scenario;
  const char* windowsHome;
  const char* homeFolder;  // under drive C:
  int release;
};

const Server kServer817 = {"ora817_needs_everything", "C:\\oracle\\ora81", "oracle/ora81",
                           kRelease81};
const Server kServer92 = {"ora92_needs_everything", "C:\\oracle\\ora92", "oracle/ora92", kRelease9};

void PrintTo(const Server& server, std::ostream* out) {
  *out << server.scenario;
}

class StorageOnStandinTest : public testing_support::ScriptFixture,
                             public ::testing::WithParamInterface<Server> {
 protected:
  void SetUp() override {
    const Server& server = GetParam();
    testing_support::LayOutStandinServer({server.scenario, server.windowsHome, server.homeFolder},
                                         dir.Path(), STANDIN_OCI);
    const fs::path home = DriveC(server.homeFolder);
    fs::create_directories(DriveC("BACKUP"));
    // The client library is loaded from the home's real folder; scripts and
    // files reach the same folder through the drive root.
    OracleHome = home.string();
    ConnectPassword = "change_on_install";
    form.Edit2.SetText(ConnectPassword);
    form.Edit1.SetText("C:\\BACKUP");
    form.BackupDir = "C:\\BACKUP";
    UseRelease(server.release);
    form.InitFilePath = server.release == kRelease9
                            ? ""
                            : std::string(server.windowsHome) + "\\DATABASE\\initORCL.ora";
    DM = &dm;
    ASSERT_EQ(ConnectDatabase(), kDatabaseConnected);
  }
  void TearDown() override {
    dm.DB.Close();
    DM = nullptr;
    testing_support::ForgetStandinServer();
  }

  standin::InstanceState State() {
    standin::InstanceState state;
    std::string error;
    EXPECT_TRUE(standin::ReadState(GetParam().windowsHome, "ORCL", state, error)) << error;
    return state;
  }

  TDM dm;
};

TEST_P(StorageOnStandinTest, ControlFileCopyOpensWithTheNewFileLastInTheList) {
  FileList = {"C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL",
              "C:\\oracle\\oradata\\ORCL\\CONTROL02.CTL",
              "C:\\oracle\\oradata\\ORCL\\CONTROL03.CTL"};
  ASSERT_EQ(AddControlFileCopy(), 0) << testing::PrintToString(form.Memo1.Lines());

  const standin::InstanceState state = State();
  EXPECT_EQ(state.status, standin::Status::Open);
  const std::vector<std::string> files = state.ControlFiles();
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files.back(), "C:\\BACKUP\\CONTROL04.CTL");
  // Opened and closed together since the copy: the copy still agrees.
  EXPECT_EQ(ReadBytes(DriveC("BACKUP/CONTROL04.CTL")),
            ReadBytes(DriveC("oracle/oradata/ORCL/CONTROL03.CTL")));
  EXPECT_EQ(form.Memo1.Lines().back(), "  Processing OK");
  EXPECT_FALSE(fs::exists(Here("svrORCL.log")));
}

TEST_P(StorageOnStandinTest, EveryRedoLogGroupGetsAMemberInTheBackupDirectory) {
  LogGroupList = {"1", "2", "3"};
  ASSERT_EQ(AddRedoLogMembers(), 0) << testing::PrintToString(form.Memo1.Lines());

  const standin::InstanceState state = State();
  EXPECT_EQ(state.status, standin::Status::Open);
  EXPECT_FALSE(state.restricted);
  ASSERT_EQ(state.groups.size(), 3u);
  for (const standin::LogGroup& group : state.groups) {
    const std::string expected = "C:\\BACKUP\\REDO0" + std::to_string(group.number) + ".LOG";
    EXPECT_NE(std::find(group.members.begin(), group.members.end(), expected), group.members.end())
        << expected;
  }
  EXPECT_EQ(FileList.size(), 3u);
  EXPECT_TRUE(fs::exists(Here("svr.log")));
}

// A member whose file name holds an apostrophe, as a real server may have
// one: the new member keeps the name (numbered, since a file of that name is
// in the backup directory already), and the apostrophe is doubled inside the
// script's quoted path, which the server takes as one apostrophe.
TEST_P(StorageOnStandinTest, AMemberNameWithAnApostropheIsCopiedUnderItsName) {
  std::string error;
  ASSERT_TRUE(standin::WithState(
      GetParam().windowsHome, "ORCL",
      [](standin::InstanceState& state) {
        state.groups[0].members = {"C:\\oracle\\oradata\\ORCL\\REDO'01.LOG"};
        return true;
      },
      error))
      << error;
  fs::rename(DriveC("oracle/oradata/ORCL/REDO01.LOG"), DriveC("oracle/oradata/ORCL/REDO'01.LOG"));
  testing_support::WriteBytes(DriveC("BACKUP/REDO'01.LOG"), "someone else's file");
  LogGroupList = {"1", "2", "3"};
  ASSERT_EQ(AddRedoLogMembers(), 0) << testing::PrintToString(form.Memo1.Lines());

  const std::vector<std::string>& journal = form.Memo1.Lines();
  for (const std::string& line :
       {std::string("     Log C:\\oracle\\oradata\\ORCL\\REDO'01.LOG"),
        std::string("  Creating name C:\\BACKUP\\REDO'02.LOG"),
        std::string("alter database add logfile member 'C:\\BACKUP\\REDO''02.LOG' to group 1;")}) {
    EXPECT_EQ(std::count(journal.begin(), journal.end(), line), 1) << line;
  }
  const standin::InstanceState state = State();
  EXPECT_EQ(state.status, standin::Status::Open);
  ASSERT_EQ(state.groups.size(), 3u);
  EXPECT_EQ(state.groups[0].members,
            (std::vector<std::string>{"C:\\oracle\\oradata\\ORCL\\REDO'01.LOG",
                                      "C:\\BACKUP\\REDO'02.LOG"}));
  EXPECT_EQ(ReadBytes(DriveC("BACKUP/REDO'01.LOG")), "someone else's file");
  EXPECT_EQ(state.groups[1].members.back(), "C:\\BACKUP\\REDO02.LOG");
}

INSTANTIATE_TEST_SUITE_P(Releases, StorageOnStandinTest, ::testing::Values(kServer817, kServer92),
                         [](const ::testing::TestParamInfo<Server>& info) {
                           return std::string(info.param.release == kRelease9 ? "Oracle92"
                                                                              : "Oracle817");
                         });

}  // namespace
