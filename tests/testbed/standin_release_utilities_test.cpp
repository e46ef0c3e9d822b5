// The utilities of each release: what a laid-out home's BIN holds (8.0
// PLUS80W.EXE and SVRMGR30.EXE, 8.1 SQLPLUSW.EXE and SVRMGRL.EXE, 9.x
// SQLPLUSW.EXE), SQL*Plus 8.0 without the commands and the AS clause that came
// with 8.1.5, and Server Manager line mode of 8.1 with TRANSACTIONAL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "scenario_layout.h"
#include "standin_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace standin_testing;
using standin::Flavor;
using testing_support::ReadBytes;

std::set<std::string> FilesIn(const fs::path& dir) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Runs a laid-out utility as its own process on a script that needs no logon
// and tells the four programs apart; returns what it spooled.
std::string Probe(const fs::path& root, const std::string& home, const fs::path& program) {
  EXPECT_TRUE(standin::WriteWhole(
      "C:\\probe.sql", CrLfLines({"spool C:\\probe.log;", "shutdown transactional;", "exit;"})));
  const std::string command = "STANDIN_DRIVE_ROOT='" + root.string() + "' STANDIN_ORACLE_HOME='" +
                              home + "' '" + program.string() + "' @C:\\probe.sql >/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return ReadBytes(root / "c" / "probe.log");
}

TEST(StandinReleaseUtilities, EachHomeGetsWhatItsReleaseInstalls) {
  struct Utility {
    const char* name;   // in BIN
    const char* built;  // the program it is
    const char* probe;  // what it says to the probe script
  };
  struct Case {
    const char* scenario;
    const char* home;
    const char* bin;  // under drive C:
    std::vector<Utility> utilities;
  };
  const Utility kPlus80 = {"PLUS80W.EXE", "plus80w",
                           "SP2-0042: unknown command \"shutdown\" - rest of line ignored."};
  const Utility kSvrmgr30 = {"SVRMGR30.EXE", "svrmgr30", "ORA-00900: invalid SQL statement"};
  const Utility kSqlplus = {"SQLPLUSW.EXE", "sqlplusw", "SP2-0640: Not connected"};
  const Utility kSvrmgrl = {"SVRMGRL.EXE", "svrmgrl", "ORA-01012: not logged on"};
  const Case cases[] = {
      {"ora804_needs_everything", kHome80, "orant/BIN", {kPlus80, kSvrmgr30}},
      {"ora817_needs_everything", kHome81, "oracle/ora81/BIN", {kSqlplus, kSvrmgrl}},
      {"ora92_needs_everything", kHome92, "oracle/ora92/BIN", {kSqlplus}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    testing_support::ScopedTempDir root;
    std::string error;
    ASSERT_TRUE(standin::LayOutScenario(ScenarioDir(c.scenario), root.Path().string(),
                                        STANDIN_UTILITIES_DIR, error))
        << error;
    const fs::path bin = root.Path() / "c" / c.bin;
    std::set<std::string> expected;
    for (const Utility& utility : c.utilities) {
      expected.insert(utility.name);
      EXPECT_EQ(ReadBytes(bin / utility.name),
                ReadBytes(fs::path(STANDIN_UTILITIES_DIR) / utility.built))
          << utility.name << " is not " << utility.built;
      EXPECT_EQ(Probe(root.Path(), c.home, bin / utility.name), CrLfLines({utility.probe}))
          << utility.name;
    }
    EXPECT_EQ(FilesIn(bin), expected);
    standin::SetDriveRoot("");
  }
  // A home that has lost its utilities.
  testing_support::ScopedTempDir root;
  fs::create_directories(root.Path() / "scenario");
  fs::copy(ScenarioDir("ora817_needs_everything"), root.Path() / "scenario",
           fs::copy_options::recursive);
  std::vector<std::string> instance;
  ASSERT_TRUE(standin::ReadLines((root.Path() / "scenario" / "instance").string(), instance));
  instance.push_back("fault=utility_missing");
  ASSERT_TRUE(standin::WriteLines((root.Path() / "scenario" / "instance").string(), instance));
  std::string error;
  ASSERT_TRUE(standin::LayOutScenario((root.Path() / "scenario").string(),
                                      (root.Path() / "drives").string(), STANDIN_UTILITIES_DIR,
                                      error))
      << error;
  EXPECT_EQ(FilesIn(root.Path() / "drives" / "c" / "oracle" / "ora81" / "BIN"),
            std::set<std::string>{});
  standin::SetDriveRoot("");
}

TEST(StandinReleaseUtilities, SqlPlus80KnowsNoInstanceCommandsAndNoAsClause) {
  StandinFixture server("ora804_needs_everything");
  std::string console;
  RunUtilityScript(
      Flavor::SqlPlus80, kHome80, "",
      {"spool off;", "connect sys/change_on_install@ORCL as sysdba;", "spool svrORCL.log;",
       "shutdown immediate;", "startup mount;", "archive log list;", "exit;"},
      &console);
  EXPECT_EQ(ReadBytes("svrORCL.log"),
            CrLfLines({"SP2-0042: unknown command \"shutdown\" - rest of line ignored.",
                       "SP2-0042: unknown command \"startup\" - rest of line ignored.",
                       "SP2-0042: unknown command \"archive\" - rest of line ignored."}));
  EXPECT_NE(console.find("SP2-0306: Invalid option.\nUsage: CONN[ECT] [logon]\n"),
            std::string::npos)
      << console;
  EXPECT_EQ(server.State(kHome80).status, standin::Status::Open);
  EXPECT_TRUE(server.State(kHome80).sessions.empty()) << "the AS clause logged nobody on";

  // On its command line the AS clause refuses the logon: the script never runs.
  server.Change(kHome80, [](standin::InstanceState& s) { s.faults["logon_prompt_seconds"] = "0"; });
  testing_support::WriteBytes("svrORCL.log", "earlier\r\n");
  RunUtilityScript(Flavor::SqlPlus80, kHome80, kSysdba,
                   {"spool svrORCL.log;", "alter system switch logfile;", "exit;"}, &console);
  EXPECT_EQ(ReadBytes("svrORCL.log"), "earlier\r\n");
  EXPECT_NE(console.find("SP2-0306: Invalid option.\n"), std::string::npos) << console;
  EXPECT_NE(console.find("Enter user-name: "), std::string::npos) << console;

  // A plain logon works and SQL goes to the server.
  RunUtilityScript(Flavor::SqlPlus80, kHome80, "sys/change_on_install@ORCL",
                   {"spool svrORCL.log;", "alter system switch logfile;", "exit;"});
  EXPECT_EQ(ReadBytes("svrORCL.log"), CrLfLines({"", "System altered.", ""}));
}

TEST(StandinReleaseUtilities, ServerManagerLineModeOf81) {
  StandinFixture server("ora817_needs_everything");
  RunUtilityScript(Flavor::ServerManagerLine, kHome81, "",
                   {"spool off;", "connect internal/change_on_install@ORCL;", "spool svrORCL.log;",
                    "shutdown transactional;", "exit;"});
  EXPECT_EQ(ReadBytes("svrORCL.log"),
            CrLfLines({"Database closed.", "Database dismounted.", "ORACLE instance shut down."}));
  RunUtilityScript(
      Flavor::ServerManagerLine, kHome81, "",
      {"spool off;", "connect sys/change_on_install@ORCL as sysdba;", "startup mount;",
       "spool svrORCL.log;", "alter database archivelog;", "archive log list;", "exit;"});
  std::string spool = ReadBytes("svrORCL.log");
  EXPECT_EQ(
      spool.rfind("Statement processed.\r\nDatabase log mode              Archive Mode\r\n", 0), 0u)
      << spool;
  EXPECT_TRUE(server.State(kHome81).archiveLogMode);
}

}  // namespace
