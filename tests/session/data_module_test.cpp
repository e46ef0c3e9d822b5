// The data module over the real client library backend and the stand-in
// client library, against a stand-in 9.2 server: natively a scenario laid out
// under a temporary drive root with oci.so in its OracleHome/BIN; under Wine a
// provisioned prefix with oci.dll in OracleHome\BIN.
#include "session/data_module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/program.h"
#include "instance.h"
#include "journal/journal.h"
#include "platform/fake/scripted_view.h"
#include "process_id.h"
#include "support/form_fixture.h"
#if !defined(_WIN32)
#include "scenario_layout.h"
#endif

namespace {

namespace fs = std::filesystem;

// The server's Oracle home as the instance knows it.
constexpr const char* kWindowsHome = "C:\\oracle\\ora92";
constexpr const char* kPassword = "change_on_install";
constexpr const char* kBanner = "Oracle9i Enterprise Edition Release 9.2.0.1.0 - Production";

class DataModuleTest : public testing_support::FormFixture {
 protected:
  void SetUp() override {
#if defined(_WIN32)
    OracleHome = kWindowsHome;
    if (!standin::StateExists(kWindowsHome, "ORCL")) {
      // Provisioning that does not lay out the instance yet: the test writes the
      // scenario's state (drive Z: is the Linux root under Wine) and opens it.
      std::ifstream in(std::string("Z:") + KELDPREP_SCENARIO_DIR + "/instance");
      std::vector<std::string> lines;
      for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
      }
      standin::InstanceState state;
      std::string error;
      ASSERT_TRUE(standin::ParseState(lines, state, error)) << error;
      state.oracleHome = kWindowsHome;
      ASSERT_TRUE(standin::Startup(state, standin::StartStage::Open, false).Ok());
      ASSERT_TRUE(standin::WriteNewState(state, error)) << error;
    }
#else
    // The laid-out server: drive C: is root/c; the client library sits in its
    // OracleHome/BIN and learns the home's Windows name from the environment.
    const fs::path root = dir.Path() / "root";
    std::string error;
    ASSERT_TRUE(standin::LayOutScenario(KELDPREP_SCENARIO_DIR, root.string(), error)) << error;
    setenv("STANDIN_DRIVE_ROOT", root.c_str(), 1);
    setenv("KELDPREP_STANDIN_ORACLE_HOME", kWindowsHome, 1);
    const fs::path home = root / "c" / "oracle" / "ora92";
    fs::create_directories(home / "BIN");
    fs::copy_file(KELDPREP_STANDIN_OCI, home / "BIN" / "oci.so",
                  fs::copy_options::overwrite_existing);
    OracleHome = home.string();
#endif
    // Every test starts on an open instance without faults (under Wine the
    // tests of one program share the prefix).
    ChangeState([](standin::InstanceState& state) {
      state.faults.clear();
      if (state.status != standin::Status::Open) {
        ASSERT_TRUE(standin::Startup(state, standin::StartStage::Open, false).Ok());
      }
    });
    ConnectString = "ORCL";
    ConnectUser = "SYS";
    form.Edit2.SetText(kPassword);
    DM = &dm;
  }
  void TearDown() override {
    dm.DB.Close();
    DM = nullptr;
  }

  static void ChangeState(const std::function<void(standin::InstanceState&)>& change) {
    std::string error;
    ASSERT_TRUE(standin::WithState(
        kWindowsHome, "ORCL",
        [&](standin::InstanceState& state) {
          change(state);
          return true;
        },
        error))
        << error;
  }

  // The instance goes down as a shutdown abort leaves it.
  static void BringDown() {
    ChangeState([](standin::InstanceState& state) {
      state.status = standin::Status::Down;
      ++state.incarnation;
    });
  }

  // The journal view's last entry, without the indent the view gives entries.
  std::string LastLine() const {
    const auto& lines = form.Memo1.Lines();
    std::string line = lines.empty() ? std::string() : lines.back();
    return line.rfind("  ", 0) == 0 ? line.substr(2) : "(not an entry) " + line;
  }

  TDM dm;
};

TEST_F(DataModuleTest, SysdbaLogonSaysConnectedAndRepaints) {
  ASSERT_EQ(ConnectDatabase(), kDatabaseConnected);
  EXPECT_TRUE(dm.DB.Connected());
  EXPECT_EQ(dm.DB.Username, "SYS");
  EXPECT_EQ(dm.DB.ConnectMode, platform::cmSysDBA);
  EXPECT_EQ(LastLine(), "Connected!");
  EXPECT_EQ(platform::fake::View().repaintRequests, 1);
  EXPECT_TRUE(platform::fake::View().boxes.empty());
}

TEST_F(DataModuleTest, RefusedSysdbaFallsBackToNormalForTheWholeRun) {
  ChangeState([](standin::InstanceState& state) {
    state.faults["sysdba_refused"] = "";
    // 9.2 takes SYS without SYSDBA only with the old dictionary access on.
    standin::SetParameter(state.parameters, {"o7_dictionary_accessibility", {"TRUE"}});
  });
  ASSERT_EQ(ConnectDatabase(), kDatabaseConnected);
  EXPECT_EQ(LastLine(), "Connected to Oracle 8.");
  EXPECT_EQ(dm.DB.ConnectMode, platform::cmNormal);
  ASSERT_EQ(ReconnectDatabase("not connected", "Reconnect, error:\n", kJournalError), 0);
  EXPECT_EQ(dm.DB.ConnectMode, platform::cmNormal) << "reconnects keep the mode reached";

  // The next run starts with SYSDBA again.
  ChangeState([](standin::InstanceState& state) { state.faults.erase("sysdba_refused"); });
  ASSERT_EQ(ConnectDatabase(), kDatabaseConnected);
  EXPECT_EQ(LastLine(), "Connected!");
  EXPECT_EQ(dm.DB.ConnectMode, platform::cmSysDBA);
}

TEST_F(DataModuleTest, WrongPasswordIsRefusedNamingTheUserOfTheRelease) {
  for (const char* user : {"SYS", "internal"}) {
    SCOPED_TRACE(user);
    platform::fake::ResetView();
    ConnectUser = user;
    form.Edit2.SetText("wrong");
    ASSERT_EQ(ConnectDatabase(), kDatabaseLogonDenied);
    const std::string line = std::string("Logon denied! Verify user ") + user +
                             " password and try again! Connect string is ORCL";
    EXPECT_EQ(LastLine(), line);
    ASSERT_EQ(platform::fake::View().boxes.size(), 1u) << "kind 1 raises the error box";
    EXPECT_EQ(platform::fake::View().boxes[0].text, line);
    EXPECT_EQ(dm.DB.Username, "SYS") << "the session user is SYS for every release";
    EXPECT_EQ(dm.DB.ConnectMode, platform::cmNormal) << "both modes were tried";
    EXPECT_FALSE(dm.DB.Connected());
  }
}

// A second "Begin" must log on with what the operator typed now, not keep the
// session of the first.
TEST_F(DataModuleTest, EveryConnectLogsOnAfreshWithTheCurrentPassword) {
  ASSERT_EQ(ConnectDatabase(), kDatabaseConnected);
  form.Edit2.SetText("wrong");
  EXPECT_EQ(ConnectDatabase(), kDatabaseLogonDenied);
  EXPECT_FALSE(dm.DB.Connected());
  EXPECT_EQ(LastLine(),
            "Logon denied! Verify user SYS password and try again! Connect string is ORCL");

  form.Edit2.SetText(kPassword);
  EXPECT_EQ(ConnectDatabase(), kDatabaseConnected);
  EXPECT_EQ(LastLine(), "Connected!");
}

TEST_F(DataModuleTest, QueriesReadColumnsByAnyCaseAsTextOrInteger) {
  ASSERT_EQ(ConnectDatabase(), kDatabaseConnected);
  RunQuery("select banner from v$version");
  ASSERT_FALSE(dm.Query.IsEmpty());
  for (const char* name : {"banner", "BANNER", "Banner"}) {
    EXPECT_EQ(dm.Query.FieldByName(name).AsString(), kBanner) << name;
  }

  RunQuery("select group#,bytes from v$log");
  std::vector<std::int32_t> groups;
  while (!dm.Query.Eof()) {
    groups.push_back(dm.Query.FieldByName("group#").AsInteger());
    EXPECT_EQ(dm.Query.FieldByName("BYTES").AsInteger(), 1048576);
    dm.Query.Next();
  }
  EXPECT_EQ(groups, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_THROW(dm.Query.FieldByName("banner"), platform::EDatabaseError) << "no such column";

  RunQuery("select member from v$logfile where group#=99");
  EXPECT_TRUE(dm.Query.Active());
  EXPECT_TRUE(dm.Query.IsEmpty()) << "no row is an empty result, not an error";
  EXPECT_TRUE(dm.Query.Eof());
}

TEST_F(DataModuleTest, StatementTheServerRejectsRaisesTheDatabaseError) {
  ASSERT_EQ(ConnectDatabase(), kDatabaseConnected);
  try {
    RunQuery("select nothing from nowhere");
    FAIL() << "no error";
  } catch (const platform::EDatabaseError& error) {
    EXPECT_EQ(std::string(error.what()), "ORA-00942: table or view does not exist");
  }
  EXPECT_FALSE(dm.Query.Active());

  // A session whose instance went down since it logged on.
  BringDown();
  EXPECT_THROW(RunQuery("select banner from v$version"), platform::EDatabaseError);
}

TEST_F(DataModuleTest, ReconnectAfterTheInstanceWentDownReportsTheCallersPrefixAndMessage) {
  // A normal session cannot reach an idle instance (SYSDBA could).
  ChangeState([](standin::InstanceState& state) {
    state.faults["sysdba_refused"] = "";
    // 9.2 takes SYS without SYSDBA only with the old dictionary access on.
    standin::SetParameter(state.parameters, {"o7_dictionary_accessibility", {"TRUE"}});
  });
  ASSERT_EQ(ConnectDatabase(), kDatabaseConnected);
  BringDown();
  EXPECT_EQ(
      ReconnectDatabase("Not connected after the change", "Reconnect, error:\n", kJournalPlain),
      -1);
  EXPECT_EQ(LastLine(), "Reconnect, error:\nORA-01034: ORACLE not available");
  EXPECT_TRUE(platform::fake::View().boxes.empty()) << "the caller's kind was plain";

  EXPECT_EQ(ReconnectDatabase("x", "Fixed text without the message", kJournalError, false), -1);
  EXPECT_EQ(LastLine(), "Fixed text without the message");
  EXPECT_EQ(platform::fake::View().boxes.size(), 1u);
}

TEST_F(DataModuleTest, ClientLibraryIsLoadedOnlyFromTheOracleHomeGiven) {
  // The library lies in the current directory, but the Oracle home has none.
#if defined(_WIN32)
  const std::string emptyHome = "C:\\oracle\\empty";
  fs::create_directories("C:\\oracle\\empty\\BIN");
  fs::copy_file("C:\\oracle\\ora92\\BIN\\oci.dll", dir.Path() / "oci.dll",
                fs::copy_options::overwrite_existing);
#else
  const std::string emptyHome = (dir.Path() / "empty").string();
  fs::create_directories(dir.Path() / "empty" / "BIN");
  fs::copy_file(KELDPREP_STANDIN_OCI, dir.Path() / "oci.so", fs::copy_options::overwrite_existing);
#endif
  OracleHome = emptyHome;
  EXPECT_EQ(ConnectDatabase(), kDatabaseClientUnusable);
  const std::string path = platform::OracleClientLibraryPath(emptyHome);
  EXPECT_EQ(LastLine().rfind("Cannot load the Oracle client library " + path + ": ", 0), 0u)
      << LastLine();
  EXPECT_EQ(LastLine().find("Logon denied"), std::string::npos);
  EXPECT_FALSE(dm.DB.Connected());

  // A relative home is no full path: nothing is searched for.
  OracleHome = "ora92";
  EXPECT_EQ(ConnectDatabase(), kDatabaseClientUnusable);
  EXPECT_NE(LastLine().find("not a full path"), std::string::npos) << LastLine();
}

// A run that stops early leaves the session open; closing the window ends the
// program, and the session with it, before the program's objects and the
// client library's functions are left to the end of the process.
TEST_F(DataModuleTest, TheProgramEndsASessionARunLeftOpen) {
  const auto clientSessions = [] {
    standin::InstanceState state;
    std::string error;
    EXPECT_TRUE(standin::ReadState(kWindowsHome, "ORCL", state, error)) << error;
    int count = 0;
    for (const standin::SessionEntry& session : state.sessions) {
      count += session.program == "client" && session.processId == standin::CurrentProcessId();
    }
    return count;
  };
  ASSERT_EQ(clientSessions(), 0);
  int whileRunning = -1;
  platform::fake::View().onRun = [&] {
    MF->Edit2.SetText(kPassword);
    ASSERT_EQ(ConnectDatabase(), kDatabaseConnected);
    whileRunning = clientSessions();
  };
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(whileRunning, 1);
  EXPECT_EQ(clientSessions(), 0);
  MF = &form;
  DM = &dm;
}

}  // namespace
