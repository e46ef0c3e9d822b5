// The shipped servers the procedure's later steps are tested on, each as its
// README line says, and the fault knobs for the paths the product must report
// and survive.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "session_access.h"
#include "standin_fixture.h"

namespace {

using namespace standin_testing;
using standin::Flavor;
using testing_support::ReadBytes;

const char kSpfile92[] = "C:\\oracle\\ora92\\DATABASE\\spfileORCL.ora";

std::vector<std::string> FileLines(const std::string& path) {
  std::vector<std::string> lines;
  EXPECT_TRUE(standin::ReadLines(path, lines)) << path;
  return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(StandinScenarios, NinePointTwoOnItsServerParameterFile) {
  struct Case {
    const char* scenario;
    const char* textFile;  // where the text parameters are
    bool initHoldsOnlyIfile;
  };
  const Case cases[] = {
      {"ora92_spfile_init_full", "C:\\oracle\\ora92\\DATABASE\\initORCL.ora", false},
      {"ora92_spfile_ifile", "C:\\oracle\\admin\\ORCL\\pfile\\init.ora", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    StandinFixture server(c.scenario);
    standin::InstanceState state = server.State(kHome92);
    EXPECT_EQ(state.status, standin::Status::Open);
    EXPECT_EQ(state.spfileInUse, kSpfile92);
    EXPECT_TRUE(HasLine(FileLines(c.textFile), "db_name = ORCL"));
    std::vector<std::string> init = FileLines("C:\\oracle\\ora92\\DATABASE\\initORCL.ora");
    EXPECT_EQ(init.size() == 1 && init[0].rfind("IFILE=", 0) == 0, c.initHoldsOnlyIfile);
    // What the switch-over starts with: the server writes its parameters out.
    RunUtilityScript(Flavor::SqlPlus, kHome92, kSysdba,
                     {"spool svrORCL.log;", "create pfile='c:\\pfile.ora' from spfile;", "exit;"});
    EXPECT_EQ(ReadBytes("svrORCL.log"), CrLfLines({"", "File created.", ""}));
    EXPECT_TRUE(HasLine(FileLines("c:\\pfile.ora"), "*.db_name='ORCL'"));
  }
}

TEST(StandinScenarios, NinePointTwoWithoutServerParameterFileCannotWriteAPfile) {
  StandinFixture server("ora92_no_spfile");
  standin::InstanceState state = server.State(kHome92);
  EXPECT_EQ(state.status, standin::Status::Open);
  EXPECT_EQ(state.spfileInUse, "");
  EXPECT_FALSE(standin::FileExists(kSpfile92));
  RunUtilityScript(
      Flavor::SqlPlus, kHome92, kSysdba,
      {"spool off;", "spool svrORCL.log;", "create pfile='c:\\pfile.ora' from spfile;", "exit;"});
  EXPECT_EQ(ReadBytes("svrORCL.log"),
            CrLfLines({"create pfile='c:\\pfile.ora' from spfile", "*", "ERROR at line 1:",
                       "ORA-01565: error in identifying file "
                       "'%ORACLE_HOME%\\DATABASE\\SPFILE%ORACLE_SID%.ORA'",
                       "ORA-27041: unable to open file", "OSD-04002: unable to open file",
                       "O/S-Error: (OS 2) The system cannot find the file specified.", ""}));
  EXPECT_FALSE(standin::FileExists("c:\\pfile.ora"));
}

TEST(StandinScenarios, EightOneSevenWithArchiverOffAndATwoMemberGroup) {
  StandinFixture server("ora817_two_members");
  std::vector<std::string> init = FileLines("C:\\oracle\\ora81\\DATABASE\\initORCL.ora");
  EXPECT_TRUE(HasLine(init, "log_archive_start = false"));
  EXPECT_FALSE(HasLine(init, "# log_archive_start = true"));
  standin::SessionTicket ticket;
  standin::DatabaseError error;
  ASSERT_TRUE(standin::LogOn(kHome81, "ORCL", "SYS", "change_on_install", true, ticket, error));
  standin::ResultSet result;
  ASSERT_TRUE(
      standin::Execute(ticket, "select member from v$logfile where group#=1", {}, result, error))
      << error.text;
  EXPECT_EQ(result.rows,
            (std::vector<std::vector<std::string>>{{"C:\\oracle\\oradata\\ORCL\\REDO01.LOG"},
                                                   {"C:\\oracle\\oradata\\ORCL\\REDO01B.LOG"}}));
  ASSERT_TRUE(standin::Execute(
      ticket, "select value from v$parameter where name='log_archive_start'", {}, result, error));
  EXPECT_EQ(result.rows, (std::vector<std::vector<std::string>>{{"FALSE"}}));
  EXPECT_TRUE(standin::FileExists("C:\\oracle\\oradata\\ORCL\\REDO01B.LOG"));
  standin::LogOff(ticket);
}

TEST(StandinScenarios, TwoInstancesInOneHome) {
  StandinFixture server("ora92_two_instances");
  for (const char* sid : {"ORCL", "ORCL2"}) {
    SCOPED_TRACE(sid);
    standin::InstanceState state;
    std::string problem;
    ASSERT_TRUE(standin::ReadState(kHome92, sid, state, problem)) << problem;
    EXPECT_EQ(state.status, standin::Status::Open);
    EXPECT_EQ(state.ParameterValue("db_name"), sid);
    standin::SessionTicket ticket;
    standin::DatabaseError error;
    EXPECT_TRUE(standin::LogOn(kHome92, sid, "SYS", "change_on_install", true, ticket, error))
        << error.text;
    EXPECT_EQ(ticket.sid, sid);
    standin::LogOff(ticket);
  }
}

TEST(StandinScenarios, EightZeroFourOpenedByOracleStart) {
  StandinFixture server("ora804_oraclestart");
  standin::InstanceState state = server.State(kHome80);
  EXPECT_EQ(state.serviceStart, "none") << "the instance service starts only the process";
  EXPECT_EQ(state.startServiceStart, "open");
  EXPECT_EQ(state.status, standin::Status::Open) << "OracleStartORCL runs at start";
}

TEST(StandinFaults, ShutdownImmediateHangsOrFails) {
  struct Case {
    const char* knob;
    const char* argument;
    std::string spool;
  };
  const Case cases[] = {
      {"shutdown_immediate_fails", "",
       CrLfLines({"ORA-00106: cannot startup/shutdown database when connected to a dispatcher"})},
      {"shutdown_immediate_fails", "ORA-03113: end-of-file on communication channel",
       CrLfLines({"ORA-03113: end-of-file on communication channel"})},
      // Hangs, then the window is closed: nothing at all.
      {"shutdown_immediate_hangs", "0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.knob) + " " + c.argument);
    StandinFixture server("ora92_needs_everything");
    server.Change(kHome92, [&c](standin::InstanceState& s) { s.faults[c.knob] = c.argument; });
    RunUtilityScript(Flavor::SqlPlus, kHome92, kSysdba,
                     {"spool off;", "spool svrORCL.log;", "shutdown immediate;", "exit;"});
    EXPECT_EQ(ReadBytes("svrORCL.log"), c.spool);
    EXPECT_EQ(server.State(kHome92).status, standin::Status::Open);
    // Other modes are not touched by the knob.
    RunUtilityScript(Flavor::SqlPlus, kHome92, kSysdba,
                     {"spool svrORCL.log;", "shutdown abort;", "exit;"});
    EXPECT_EQ(ReadBytes("svrORCL.log"), CrLfLines({"ORACLE instance shut down."}));
  }
}

TEST(StandinFaults, StartupOpenStopsAfterTheMount) {
  StandinFixture server("ora817_needs_everything");
  server.Change(kHome81, [](standin::InstanceState& s) { s.faults["open_fails"] = ""; });
  RunUtilityScript(Flavor::SqlPlus, kHome81, kSysdba,
                   {"spool svrORCL.log;", "shutdown immediate;", "startup open;", "exit;"});
  std::string spool = ReadBytes("svrORCL.log");
  const std::string tail = CrLfLines(
      {"Database mounted.", "ORA-01157: cannot identify/lock data file 1 - see DBWR trace file",
       "ORA-01110: data file 1: 'C:\\oracle\\ora81\\DATABASE\\SYSTEM01.DBF'"});
  ASSERT_GE(spool.size(), tail.size());
  EXPECT_EQ(spool.substr(spool.size() - tail.size()), tail);
  EXPECT_EQ(server.State(kHome81).status, standin::Status::Mounted);
}

}  // namespace
