// The scripts end to end on the native build: the process backend really
// starts the stand-in sqlplusw on a 9.2 server laid out under the temporary
// drive root, and the tool reads back the spool the utility wrote. Nothing on
// the server changes unless the spool says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "instance.h"
#include "paramfile/parameter_file_conversion.h"
#include "scenario_layout.h"
#include "script_fixture.h"
#include "scripts/character_set.h"
#include "scripts/script_runner.h"
#include "scripts/shutdown_startup.h"
#include "session/data_module.h"

namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

const char kHome[] = "C:\\oracle\\ora92";

class ScriptsOnStandinTest : public testing_support::ScriptFixture {
 protected:
  ScriptsOnStandinTest() {
    std::string error;
    const std::string root = dir.Path().string();
    // The home's BIN gets what a 9.2 installation has: SQLPLUSW.EXE.
    EXPECT_TRUE(
        standin::LayOutScenario(std::string(STANDIN_SCENARIOS_DIR) + "/ora92_needs_everything",
                                root, STANDIN_UTILITIES_DIR, error))
        << error;
    setenv("STANDIN_DRIVE_ROOT", root.c_str(), 1);
    setenv("STANDIN_ORACLE_HOME", kHome, 1);
    ConnectPassword = "change_on_install";
    UseRelease(kRelease9);
  }
  ~ScriptsOnStandinTest() override {
    unsetenv("STANDIN_DRIVE_ROOT");
    unsetenv("STANDIN_ORACLE_HOME");
  }

  standin::InstanceState State() {
    standin::InstanceState state;
    std::string error;
    EXPECT_TRUE(standin::ReadState(kHome, "ORCL", state, error)) << error;
    return state;
  }
};

TEST_F(ScriptsOnStandinTest, ShutdownAndStartupAsTheSpoolSays) {
  ASSERT_EQ(State().status, standin::Status::Open);
  ASSERT_EQ(ShutdownDatabase("immediate"), 0);
  EXPECT_EQ(CountSpoolLines("ORACLE instance shut down.\n"), 1);
  EXPECT_EQ(State().status, standin::Status::Down);
  EXPECT_TRUE(std::filesystem::exists(DriveC("sORCL.sql")));

  ASSERT_EQ(StartupDatabase("archivelog"), 0);
  EXPECT_EQ(CountSpoolLines("Database mounted.\n"), 1);
  EXPECT_EQ(State().status, standin::Status::Open);
  EXPECT_TRUE(State().archiveLogMode);
  EXPECT_FALSE(std::filesystem::exists(DriveC("sORCL.sql")));

  ASSERT_EQ(ShutdownDatabase("transactional"), 0);
  ASSERT_EQ(StartupDatabase("open"), 0);
  EXPECT_EQ(CountSpoolLines("Database opened.\n"), 1);
  EXPECT_EQ(State().status, standin::Status::Open);
}

TEST_F(ScriptsOnStandinTest, CharacterSetIsConverted) {
  ASSERT_EQ(State().characterSet, "US7ASCII");
  ASSERT_EQ(ChangeCharacterSet(), 0);
  const standin::InstanceState state = State();
  EXPECT_EQ(state.characterSet, "CL8MSWIN1251");
  EXPECT_EQ(state.status, standin::Status::Open);
  EXPECT_FALSE(state.restricted);
  EXPECT_FALSE(std::filesystem::exists(DriveC("sORCL.sql")));
  EXPECT_EQ(CountSpoolLines("ORACLE instance shut down.\n"), 2);
  EXPECT_EQ(CountSpoolLines("Database opened.\n"), 1);
}

TEST_F(ScriptsOnStandinTest, RefusedLogonGivesNoFalseSuccess) {
  // An earlier run's spool that would say everything went well.
  WriteBytes(Here("svrORCL.log"), "ORACLE instance shut down.\r\nFile created.\r\n");
  ConnectPassword = "wrong";
  UseRelease(kRelease9);
  ASSERT_EQ(ShutdownDatabase("immediate"), 0);
  EXPECT_EQ(CountSpoolLines("ORACLE instance shut down.\n"), 0);
  EXPECT_EQ(State().status, standin::Status::Open);
  EXPECT_EQ(ConvertParameterFile(0, ""), -3);
  EXPECT_FALSE(std::filesystem::exists(DriveC("pfile.ora")));
  EXPECT_EQ(ChangeCharacterSet(), 0);
  EXPECT_EQ(State().characterSet, "US7ASCII");
}

TEST_F(ScriptsOnStandinTest, ServerParameterFileToTextAndRefusedBackWhileInUse) {
  ASSERT_EQ(ConvertParameterFile(0, ""), 0);
  const std::string text = ReadBytes(DriveC("pfile.ora"));
  EXPECT_NE(text.find("db_name"), std::string::npos) << text;
  // The instance runs on that server parameter file: the server refuses to replace it.
  const std::string spfile = ReadBytes(DriveC("oracle/ora92/DATABASE/spfileORCL.ora"));
  EXPECT_EQ(ConvertParameterFile(1, ""), -3);
  EXPECT_EQ(ReadBytes(DriveC("oracle/ora92/DATABASE/spfileORCL.ora")), spfile);
  EXPECT_FALSE(std::filesystem::exists(DriveC("oracle/ora92/DATABASE/initORCL.old")));
}

// Only ShutdownDatabase closes the tool's own session, before the utility
// starts: it stays closed when the utility cannot be started.
TEST_F(ScriptsOnStandinTest, ShutdownClosesTheToolsSessionFirst) {
  setenv("KELDPREP_STANDIN_ORACLE_HOME", kHome, 1);
  const std::filesystem::path bin = DriveC("oracle/ora92/BIN");
  std::filesystem::copy_file(KELDPREP_STANDIN_OCI, bin / "oci.so");
  TDM dm;
  DM = &dm;
  dm.DB.ClientLibrary = (bin / "oci.so").string();
  dm.DB.Server = "ORCL";
  dm.DB.Username = "SYS";
  dm.DB.Password = "change_on_install";
  dm.DB.ConnectMode = platform::cmSysDBA;
  dm.DB.Open();
  ASSERT_TRUE(dm.DB.Connected());

  ASSERT_EQ(StartupDatabase("open"), 0);  // the instance is open already: nothing changes
  EXPECT_TRUE(dm.DB.Connected());
  ASSERT_EQ(ChangeCharacterSet(), 0);
  EXPECT_TRUE(dm.DB.Connected()) << "ended from the server's side, not closed by the tool";

  ToolCommand = "C:\\oracle\\ora92\\BIN\\missing.exe";
  EXPECT_EQ(ShutdownDatabase("immediate"), -2);
  EXPECT_FALSE(dm.DB.Connected());
  EXPECT_EQ(State().status, standin::Status::Open);

  dm.DB.Open();
  ASSERT_TRUE(dm.DB.Connected());
  UseRelease(kRelease9);
  ASSERT_EQ(ShutdownDatabase("immediate"), 0);
  EXPECT_FALSE(dm.DB.Connected());
  EXPECT_EQ(State().status, standin::Status::Down);
  DM = nullptr;
  unsetenv("KELDPREP_STANDIN_ORACLE_HOME");
}

}  // namespace
