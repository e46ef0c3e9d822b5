// What each release refuses: 8.0's missing TRANSACTIONAL and numbered archive
// destinations, 8.1/9.2's exclusive archive destination forms, 9.2's SYS
// logons, unknown parameter names, a parameter line continued by a backslash
// (the rest of the parameter file's reading: standin_parameter_file_test),
// ALTER SYSTEM SET and the server parameter file, the wordings that differ;
// and the refused utility logon that leaves an earlier spool file alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "session_access.h"
#include "standin_fixture.h"

namespace {

using namespace standin_testing;
using standin::Flavor;
using testing_support::ReadBytes;

TEST(StandinReleaseRules, ServerManagerOf80KnowsNoTransactionalShutdown) {
  StandinFixture server("ora804_needs_everything");
  EXPECT_EQ(SpoolOf(Flavor::ServerManager, kHome80, {"shutdown transactional;"}),
            CrLfLines({"ORA-00900: invalid SQL statement"}));
  EXPECT_EQ(server.State(kHome80).status, standin::Status::Open);
  EXPECT_EQ(SpoolOf(Flavor::ServerManager, kHome80, {"shutdown immediate;"}),
            CrLfLines({"Database closed.", "Database dismounted.", "ORACLE instance shut down."}));
}

TEST(StandinReleaseRules, StartupRefusesParametersTheReleaseDoesNotTake) {
  struct Case {
    const char* scenario;
    const char* home;
    const char* initFile;
    std::vector<std::string> added;  // lines appended to the init file
    std::vector<std::string> refusal;
  };
  const Case cases[] = {
      {"ora817_needs_everything",
       kHome81,
       "C:\\oracle\\ora81\\DATABASE\\initORCL.ora",
       {"bogus_parameter = 1"},
       {"ORA-01078: failure in processing system parameters",
        "LRM-00101: unknown parameter name 'bogus_parameter'"}},
      // 8.0 has no numbered archive destinations.
      {"ora804_needs_everything",
       kHome80,
       "C:\\orant\\DATABASE\\initORCL.ora",
       {"log_archive_dest_1 = 'LOCATION=C:\\BACKUP\\ArchLog'"},
       {"ORA-01078: failure in processing system parameters",
        "LRM-00101: unknown parameter name 'log_archive_dest_1'"}},
      // 8.1 and 9.2: the old destination excludes the numbered ones.
      {"ora817_needs_everything",
       kHome81,
       "C:\\oracle\\ora81\\DATABASE\\initORCL.ora",
       {"log_archive_dest = C:\\BACKUP\\ArchLog",
        "log_archive_dest_1 = 'LOCATION=C:\\BACKUP\\ArchLog'"},
       {"ORA-01078: failure in processing system parameters",
        "ORA-16019: cannot use LOG_ARCHIVE_DEST_1 with LOG_ARCHIVE_DEST or "
        "LOG_ARCHIVE_DUPLEX_DEST"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.added.back());
    StandinFixture server(c.scenario);
    std::vector<std::string> lines;
    ASSERT_TRUE(standin::ReadLines(c.initFile, lines));
    lines.insert(lines.end(), c.added.begin(), c.added.end());
    ASSERT_TRUE(standin::WriteLines(c.initFile, lines));
    Flavor flavor = std::string(c.home) == kHome80 ? Flavor::ServerManager : Flavor::SqlPlus;
    std::vector<std::string> expected = {"Database closed.", "Database dismounted.",
                                         "ORACLE instance shut down."};
    expected.insert(expected.end(), c.refusal.begin(), c.refusal.end());
    EXPECT_EQ(SpoolOf(flavor, c.home, {"shutdown immediate;", "startup;"}), CrLfLines(expected));
    EXPECT_EQ(server.State(c.home).status, standin::Status::Down);
  }
  // A name the knob adds is taken.
  StandinFixture server("ora817_needs_everything");
  std::vector<std::string> lines;
  ASSERT_TRUE(standin::ReadLines("C:\\oracle\\ora81\\DATABASE\\initORCL.ora", lines));
  lines.push_back("bogus_parameter = 1");
  ASSERT_TRUE(standin::WriteLines("C:\\oracle\\ora81\\DATABASE\\initORCL.ora", lines));
  server.Change(kHome81, [](standin::InstanceState& s) {
    s.faults["extra_parameters"] = "other_one, BOGUS_PARAMETER";
  });
  EXPECT_NE(SpoolOf(Flavor::SqlPlus, kHome81, {"shutdown immediate;", "startup;"})
                .find("Database opened.\r\n"),
            std::string::npos);
}

TEST(StandinReleaseRules, ABackslashAtTheLineEndContinuesTheParameter) {
  StandinFixture server("ora817_needs_everything");
  const char kInit[] = "C:\\oracle\\ora81\\DATABASE\\initORCL.ora";
  const std::vector<std::string> kContinued = {
      "db_name = ORCL", "control_files = (\"C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL\", \\",
      "\"C:\\oracle\\oradata\\ORCL\\CONTROL02.CTL\")", "# a comment ending in a backslash \\",
      "job_queue_processes = 4"};
  ASSERT_TRUE(standin::WriteLines(kInit, kContinued));
  SpoolOf(Flavor::SqlPlus, kHome81, {"shutdown immediate;", "startup;"});
  standin::InstanceState state = server.State(kHome81);
  ASSERT_EQ(state.status, standin::Status::Open);
  EXPECT_EQ(state.ControlFiles(),
            (std::vector<std::string>{"C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL",
                                      "C:\\oracle\\oradata\\ORCL\\CONTROL02.CTL"}));
  EXPECT_EQ(state.ParameterValue("job_queue_processes"), "4") << "a comment does not continue";
  // A path written with a final backslash takes in the next line, which then
  // is no longer a setting the syntax allows.
  std::vector<std::string> swallowing = kContinued;
  swallowing.insert(swallowing.end(),
                    {"log_archive_dest = C:\\BACKUP\\ArchLog\\", "log_archive_start = true"});
  ASSERT_TRUE(standin::WriteLines(kInit, swallowing));
  EXPECT_EQ(SpoolOf(Flavor::SqlPlus, kHome81, {"shutdown immediate;", "startup;"}),
            CrLfLines({"Database closed.", "Database dismounted.", "ORACLE instance shut down.",
                       "ORA-01078: failure in processing system parameters",
                       "LRM-00116: syntax error at '=' following "
                       "'C:\\BACKUP\\ArchLoglog_archive_start'"}));
  EXPECT_EQ(server.State(kHome81).status, standin::Status::Down);
}

TEST(StandinReleaseRules, SysLogsOnNormallyTo92OnlyWithDictionaryAccess) {
  StandinFixture server("ora92_needs_everything");
  auto normal = [] {
    standin::SessionTicket ticket;
    standin::DatabaseError error;
    return standin::LogOn(kHome92, "ORCL", "SYS", "change_on_install", false, ticket, error)
               ? std::string()
               : error.text;
  };
  EXPECT_EQ(normal(), "ORA-28009: connection to sys should be as sysdba or sysoper");
  server.Change(kHome92, [](standin::InstanceState& s) {
    standin::SetParameter(s.parameters, {"o7_dictionary_accessibility", {"TRUE"}});
  });
  EXPECT_EQ(normal(), "");
  // 8.1 takes it as it is.
  StandinFixture old("ora817_needs_everything");
  standin::SessionTicket ticket;
  standin::DatabaseError error;
  EXPECT_TRUE(standin::LogOn(kHome81, "ORCL", "SYS", "change_on_install", false, ticket, error))
      << error.text;
}

TEST(StandinReleaseRules, AlterSystemSetWritesTheServerParameterFileUnlessMemory) {
  const char kSpfile[] = "C:\\oracle\\ora92\\DATABASE\\spfileORCL.ora";
  StandinFixture server("ora92_needs_everything");
  auto stored = [&] {
    std::vector<std::string> lines;
    EXPECT_TRUE(standin::ReadLines(kSpfile, lines));
    for (const std::string& line : lines) {
      if (line.rfind("*.job_queue_processes=", 0) == 0) {
        return line;
      }
    }
    return std::string();
  };
  ASSERT_EQ(stored(), "*.job_queue_processes=10");
  EXPECT_EQ(SpoolOf(Flavor::SqlPlus, kHome92, {"ALTER SYSTEM SET JOB_QUEUE_PROCESSES=0;"}),
            CrLfLines({"", "System altered.", ""}));
  EXPECT_EQ(stored(), "*.job_queue_processes=0") << "SCOPE=BOTH is the default on an spfile";
  EXPECT_EQ(server.State(kHome92).ParameterValue("job_queue_processes"), "0");
  SpoolOf(Flavor::SqlPlus, kHome92, {"alter system set job_queue_processes = 3 scope = memory;"});
  EXPECT_EQ(stored(), "*.job_queue_processes=0");
  EXPECT_EQ(server.State(kHome92).ParameterValue("job_queue_processes"), "3");
  SpoolOf(Flavor::SqlPlus, kHome92, {"alter system set job_queue_processes=5 scope=spfile;"});
  EXPECT_EQ(stored(), "*.job_queue_processes=5");
  EXPECT_EQ(server.State(kHome92).ParameterValue("job_queue_processes"), "3");

  // Started from a text file there is no server parameter file to write.
  StandinFixture text("ora92_no_spfile");
  EXPECT_EQ(
      SpoolOf(Flavor::SqlPlus, kHome92, {"alter system set job_queue_processes=0 scope=both;"}),
      CrLfLines({"alter system set job_queue_processes=0 scope=both", "*", "ERROR at line 1:",
                 "ORA-32001: write to SPFILE requested but no SPFILE specified at startup", ""}));
  EXPECT_EQ(SpoolOf(Flavor::SqlPlus, kHome92, {"ALTER SYSTEM SET JOB_QUEUE_PROCESSES=0;"}),
            CrLfLines({"", "System altered.", ""}));
}

TEST(StandinReleaseRules, MessagesAsEachReleaseWordsThem) {
  struct Case {
    const char* scenario;
    const char* home;
    std::vector<std::string> body;
    std::vector<std::string> tail;  // the spool's last lines
  };
  const Case cases[] = {
      {"ora817_needs_everything",
       kHome81,
       {"alter database archivelog;"},
       {"ORA-01126: database must be mounted EXCLUSIVE and not open for this operation", ""}},
      {"ora92_needs_everything",
       kHome92,
       {"alter database archivelog;"},
       {"ORA-01126: database must be mounted in this instance and not open in any instance", ""}},
      // A mounted database is not open: said before it is dismounted.
      {"ora92_needs_everything",
       kHome92,
       {"shutdown abort;", "startup mount;", "shutdown immediate;"},
       {"Database mounted.", "ORA-01109: database not open", "Database dismounted.",
        "ORACLE instance shut down."}},
  };
  for (const Case& c : cases) {
    StandinFixture server(c.scenario);
    std::string spool = SpoolOf(Flavor::SqlPlus, c.home, c.body);
    std::string tail = CrLfLines(c.tail);
    ASSERT_GE(spool.size(), tail.size()) << spool;
    EXPECT_EQ(spool.substr(spool.size() - tail.size()), tail) << spool;
  }
}

// A refused logon: SQL*Plus shows its logon prompt and never runs the script,
// so the spool file of the run before stays byte for byte.
TEST(StandinRefusedLogon, SqlPlusRunsNothingAndLeavesTheEarlierSpool) {
  struct Case {
    const char* what;
    const char* logon;
    std::function<void(standin::InstanceState&)> change;
    const char* error;
  };
  const Case cases[] = {
      {"wrong password", "sys/wrong@ORCL as sysdba", [](standin::InstanceState&) {},
       "ORA-01017: invalid username/password; logon denied"},
      {"SYSDBA refused", kSysdba,
       [](standin::InstanceState& s) { s.faults["sysdba_refused"] = ""; },
       "ORA-01031: insufficient privileges"},
      {"service stopped", kSysdba, [](standin::InstanceState& s) { s.serviceRunning = false; },
       "ORA-12500: TNS:listener failed to start a dedicated server process"},
      {"unknown alias", "sys/change_on_install@NOSUCH as sysdba", [](standin::InstanceState&) {},
       "ORA-12154: TNS:could not resolve service name"},
      {"no listener", kSysdba, [](standin::InstanceState& s) { s.listenerRunning = false; },
       "ORA-12541: TNS:no listener"},
  };
  const std::string kEarlier = "Database opened.\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StandinFixture server("ora817_needs_everything");
    server.Change(kHome81, [&c](standin::InstanceState& s) {
      s.faults["logon_prompt_seconds"] = "0";
      c.change(s);
    });
    testing_support::WriteBytes("svrORCL.log", kEarlier);
    std::string console;
    RunUtilityScript(Flavor::SqlPlus, kHome81, c.logon,
                     {"spool off;", "spool svrORCL.log;", "shutdown immediate;", "exit;"},
                     &console);
    EXPECT_EQ(ReadBytes("svrORCL.log"), kEarlier);
    EXPECT_EQ(server.State(kHome81).status, standin::Status::Open);
    EXPECT_NE(console.find(std::string("ERROR:\n") + c.error + "\n"), std::string::npos) << console;
    EXPECT_NE(console.find("Enter user-name: "), std::string::npos) << console;
  }
}

// Server Manager goes on after a failed CONNECT: every later command that
// needs the session says so in the spool.
TEST(StandinRefusedLogon, ServerManagerSpoolsTheErrorOfEveryLaterCommand) {
  StandinFixture server("ora804_needs_everything");
  RunUtilityScript(Flavor::ServerManager, kHome80, "",
                   {"spool off;", "connect internal/wrong@ORCL;", "spool svrORCL.log;",
                    "shutdown immediate;", "startup open;", "alter database archivelog;", "exit;"});
  EXPECT_EQ(ReadBytes("svrORCL.log"),
            CrLfLines({"ORA-01012: not logged on", "ORA-01012: not logged on",
                       "ORA-01012: not logged on"}));
  EXPECT_EQ(server.State(kHome80).status, standin::Status::Open);
}

TEST(StandinListener, StoppedListenerRefusesLogonsThroughTheAlias) {
  StandinFixture server("ora92_needs_everything");
  auto logOn = [] {
    standin::SessionTicket ticket;
    standin::DatabaseError error;
    bool ok = standin::LogOn(kHome92, "ORCL", "SYS", "change_on_install", true, ticket, error);
    standin::LogOff(ticket);
    return ok ? std::string() : error.text;
  };
  EXPECT_EQ(logOn(), "");
  server.Change(kHome92, [](standin::InstanceState& s) { s.listenerRunning = false; });
  EXPECT_EQ(logOn(), "ORA-12541: TNS:no listener");
  server.Change(kHome92, [](standin::InstanceState& s) { s.listenerRunning = true; });
  EXPECT_EQ(logOn(), "");
}

}  // namespace
