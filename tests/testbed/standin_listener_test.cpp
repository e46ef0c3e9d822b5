// The home's listener between an alias and the instance: a static SID_DESC in
// listener.ora reaches the instance in any state, registration by PMON (8.1
// and later) only while it is started; what the listener does not know is
// refused with the wording of the release.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "session_access.h"
#include "standin_fixture.h"

namespace {

using namespace standin_testing;

const char kNoSuchSid92[] =
    "ORA-12505: TNS:listener does not currently know of SID given in connect descriptor";
const char kNoSuchService92[] =
    "ORA-12514: TNS:listener does not currently know of service requested in connect descriptor";
const char kNoSuchSid8[] =
    "ORA-12505: TNS:listener could not resolve SID given in connect descriptor";
const char kNoSuchService81[] =
    "ORA-12514: TNS:listener could not resolve SERVICE_NAME given in connect descriptor";
const char kNoSid[] = "ORA-12504: TNS:listener was not given the SID in CONNECT_DATA";

struct Home {
  const char* scenario;
  const char* home;
  const char* adminFolder;  // where tnsnames.ora and listener.ora lie
};
const Home k92 = {"ora92_needs_everything", kHome92, "C:\\oracle\\ora92\\network\\ADMIN"};
const Home k81 = {"ora817_needs_everything", kHome81, "C:\\oracle\\ora81\\network\\ADMIN"};
const Home k80 = {"ora804_needs_everything", kHome80, "C:\\orant\\NET80\\ADMIN"};

std::string Entry(const std::string& alias, const std::string& connectData) {
  return alias +
         " =\r\n  (DESCRIPTION =\r\n    (ADDRESS = (PROTOCOL = TCP)(HOST = localhost)(PORT = "
         "1521))\r\n    (CONNECT_DATA =\r\n      (" +
         connectData + ")\r\n    )\r\n  )\r\n";
}

// The home's tnsnames.ora with an alias for each way of naming the instance.
void WriteAliases(const Home& home) {
  ASSERT_TRUE(standin::WriteWhole(
      std::string(home.adminFolder) + "\\tnsnames.ora",
      Entry("BY_SID", "SID = ORCL") + Entry("BY_SERVICE", "SERVICE_NAME = ORCL") +
          Entry("BY_SERVICE_LOWER", "SERVICE_NAME = orcl") +
          Entry("BY_DOMAIN", "SERVICE_NAME = ORCL.WORLD") + Entry("BY_OTHER_SID", "SID = ORCL9") +
          Entry("BY_NOTHING", "SERVER = DEDICATED")));
}

void WriteListenerOra(const Home& home, const std::vector<std::string>& lines) {
  ASSERT_TRUE(
      standin::WriteWhole(std::string(home.adminFolder) + "\\listener.ora", CrLfLines(lines)));
}

// A listener.ora as an installation without the database's entry leaves it.
const std::vector<std::string> kWithoutOrcl = {
    "LISTENER =",
    "  (DESCRIPTION_LIST =",
    "    (DESCRIPTION =",
    "      (ADDRESS = (PROTOCOL = TCP)(HOST = localhost)(PORT = 1521))",
    "    )",
    "  )",
    "",
    "SID_LIST_LISTENER =",
    "  (SID_LIST =",
    "    (SID_DESC =",
    "      (SID_NAME = PLSExtProc)",
    "      (ORACLE_HOME = C:\\oracle\\ora92)",
    "      (PROGRAM = extproc)",
    "    )",
    "  )",
};

std::string SysdbaLogOn(const Home& home, const std::string& alias) {
  standin::SessionTicket ticket;
  standin::DatabaseError error;
  bool ok = standin::LogOn(home.home, alias, "SYS", "change_on_install", true, ticket, error);
  standin::LogOff(ticket);
  if (ok && ticket.sid != "ORCL") {
    return "logged on to " + ticket.sid;
  }
  return ok ? "" : error.text;
}

void TakeDown(StandinFixture& server, const Home& home) {
  server.Change(home.home, [](standin::InstanceState& s) { standin::Shutdown(s, "abort"); });
}

TEST(StandinListener, StaticEntryReachesTheInstanceInAnyStateRegistrationOnlyAStartedOne) {
  struct Case {
    const Home* home;
    const char* alias;
    bool up;
    bool staticEntry;
    const char* error;  // "" when the SYSDBA logon goes through
  };
  const Case cases[] = {
      {&k92, "BY_SERVICE", true, true, ""},
      {&k92, "BY_SERVICE", false, true, ""},
      {&k92, "BY_SERVICE", true, false, ""},
      {&k92, "BY_SERVICE", false, false, kNoSuchService92},
      {&k92, "BY_SID", true, true, ""},
      {&k92, "BY_SID", false, true, ""},
      {&k92, "BY_SID", true, false, ""},
      {&k92, "BY_SID", false, false, kNoSuchSid92},
      {&k81, "BY_SERVICE", true, false, ""},
      {&k81, "BY_SERVICE", false, true, ""},
      {&k81, "BY_SERVICE", false, false, kNoSuchService81},
      {&k81, "BY_SID", false, false, kNoSuchSid8},
      // 8.0 has no registration: without its entry not even a running instance.
      {&k80, "BY_SID", true, true, ""},
      {&k80, "BY_SID", false, true, ""},
      {&k80, "BY_SID", true, false, kNoSuchSid8},
      {&k80, "BY_SID", false, false, kNoSuchSid8},
      // SERVICE_NAME is new in 8.1: the 8.0 listener finds no SID to go by.
      {&k80, "BY_SERVICE", true, true, kNoSid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.home->scenario) + " " + c.alias + (c.up ? " up" : " down") +
                 (c.staticEntry ? " with entry" : " without entry"));
    StandinFixture server(c.home->scenario);
    WriteAliases(*c.home);
    if (!c.staticEntry) {
      WriteListenerOra(*c.home, kWithoutOrcl);
    }
    if (!c.up) {
      TakeDown(server, *c.home);
    }
    EXPECT_EQ(SysdbaLogOn(*c.home, c.alias), c.error);
  }
}

TEST(StandinListener, ServiceNamesMatchWholeWithTheirDomainButWithoutCase) {
  struct Case {
    const char* globalDbName;
    const char* alias;
    bool up;
    const char* error;
  };
  const Case cases[] = {
      {"ORCL", "BY_SERVICE_LOWER", false, ""},
      {"ORCL", "BY_DOMAIN", false, kNoSuchService92},
      // Registered as db_name alone (no db_domain): the domain does not match either.
      {"ORCL", "BY_DOMAIN", true, kNoSuchService92},
      {"ORCL.WORLD", "BY_DOMAIN", false, ""},
      {"ORCL.WORLD", "BY_SERVICE", false, kNoSuchService92},
      {"ORCL.WORLD", "BY_SERVICE", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.globalDbName) + " " + c.alias + (c.up ? " up" : " down"));
    StandinFixture server(k92.scenario);
    WriteAliases(k92);
    WriteListenerOra(k92, {"SID_LIST_LISTENER =", "  (SID_LIST =", "    (SID_DESC =",
                           std::string("      (GLOBAL_DBNAME = ") + c.globalDbName + ")",
                           "      (ORACLE_HOME = C:\\oracle\\ora92)", "      (SID_NAME = ORCL)",
                           "    )", "  )"});
    if (!c.up) {
      TakeDown(server, k92);
    }
    EXPECT_EQ(SysdbaLogOn(k92, c.alias), c.error);
  }
}

// The file as the listener reads it: keywords in any case, a parameter only
// from the far left column, comments, the list of the listener named LISTENER.
TEST(StandinListener, ReadsListenerOraAsTheNetSoftwareDoes) {
  struct Case {
    const char* what;
    std::vector<std::string> listenerOra;
    const char* error;
  };
  const Case cases[] = {
      {"keywords in lower case",
       {"sid_list_listener = (sid_list = (sid_desc = (sid_name = ORCL)))"},
       ""},
      {"indented lines continue the parameter",
       {"SID_LIST_LISTENER =", "  (SID_LIST =", "    (SID_DESC =", "      (SID_NAME = ORCL)",
        "    )", "  )"},
       ""},
      {"a wrapped line in the far left column starts a new parameter",
       {"SID_LIST_LISTENER =", "  (SID_LIST =", "    (SID_DESC =", "(SID_NAME = ORCL)", "    )",
        "  )"},
       kNoSuchSid92},
      {"an indented SID_LIST_LISTENER belongs to the parameter above",
       {"LISTENER = (ADDRESS = (PROTOCOL = TCP)(HOST = localhost)(PORT = 1521))",
        "  SID_LIST_LISTENER = (SID_LIST = (SID_DESC = (SID_NAME = ORCL)))"},
       kNoSuchSid92},
      {"the list of another listener",
       {"SID_LIST_LISTENER2 = (SID_LIST = (SID_DESC = (SID_NAME = ORCL)))"},
       kNoSuchSid92},
      {"comment lines between the lines of a parameter",
       {"# the databases (SID_DESC = (SID_NAME = OTHER)", "SID_LIST_LISTENER =", "  (SID_LIST =",
        "# (SID_DESC = (SID_NAME = OTHER)", "    (SID_DESC = (SID_NAME = ORCL))", "  )"},
       ""},
      {"a comment after the text is no comment",
       {"SID_LIST_LISTENER =", "  (SID_LIST =", "    (SID_DESC = (SID_NAME = ORCL)) # starter",
        "  )"},
       kNoSuchSid92},
      {"the entry commented out",
       {"SID_LIST_LISTENER =", "  (SID_LIST =", "#    (SID_DESC = (SID_NAME = ORCL))", "  )"},
       kNoSuchSid92},
      {"parentheses that do not close",
       {"SID_LIST_LISTENER =", "  (SID_LIST =", "    (SID_DESC = (SID_NAME = ORCL)", "  )"},
       kNoSuchSid92},
      {"an external procedure entry is no database",
       {"SID_LIST_LISTENER = (SID_LIST = (SID_DESC = (SID_NAME = ORCL)(PROGRAM = extproc)))"},
       kNoSuchSid92},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StandinFixture server(k92.scenario);
    WriteAliases(k92);
    WriteListenerOra(k92, c.listenerOra);
    TakeDown(server, k92);
    EXPECT_EQ(SysdbaLogOn(k92, "BY_SID"), c.error);
  }
}

TEST(StandinListener, WithoutTheFileTheListenerKnowsOnlyRegisteredInstances) {
  StandinFixture server(k92.scenario);
  WriteAliases(k92);
  ASSERT_TRUE(std::filesystem::remove(
      standin::HostPath("C:\\oracle\\ora92\\network\\ADMIN\\listener.ora")));
  EXPECT_EQ(SysdbaLogOn(k92, "BY_SERVICE"), "");
  TakeDown(server, k92);
  EXPECT_EQ(SysdbaLogOn(k92, "BY_SERVICE"), kNoSuchService92);
}

// The client reaches the listener before anything else is asked of it.
TEST(StandinListener, AStoppedListenerAnswersNothing) {
  struct Case {
    const char* alias;
    bool listener;
    const char* error;
  };
  const Case cases[] = {
      {"BY_NOTHING", true, kNoSid},
      {"BY_NOTHING", false, "ORA-12541: TNS:no listener"},
      {"BY_OTHER_SID", true, kNoSuchSid92},
      {"BY_OTHER_SID", false, "ORA-12541: TNS:no listener"},
      {"NOSUCH", false, "ORA-12154: TNS:could not resolve service name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.alias) + (c.listener ? "" : " listener stopped"));
    StandinFixture server(k92.scenario);
    WriteAliases(k92);
    server.Change(kHome92, [&c](standin::InstanceState& s) { s.listenerRunning = c.listener; });
    EXPECT_EQ(SysdbaLogOn(k92, c.alias), c.error);
  }
}

// An entry for a SID with no instance service behind it.
TEST(StandinListener, AStaticEntryWithoutAnInstanceCannotBeHandedOver) {
  StandinFixture server(k92.scenario);
  WriteAliases(k92);
  WriteListenerOra(k92, {"SID_LIST_LISTENER = (SID_LIST = (SID_DESC = (SID_NAME = ORCL9)))"});
  EXPECT_EQ(SysdbaLogOn(k92, "BY_OTHER_SID"),
            "ORA-12500: TNS:listener failed to start a dedicated server process");
}

// What makes the utilities able to start a stopped instance: every shipped
// server but the one made without it has its static entry.
TEST(StandinListener, EveryShippedServerCanBeStartedThroughItsAlias) {
  for (const auto& entry : std::filesystem::directory_iterator(STANDIN_SCENARIOS_DIR)) {
    std::string scenario = entry.path().filename().string();
    if (scenario == "ora92_dynamic_only") {
      continue;
    }
    for (const auto& file : std::filesystem::directory_iterator(entry.path())) {
      std::string name = file.path().filename().string();
      if (name != "instance" && name.rfind("instance.", 0) != 0) {
        continue;
      }
      SCOPED_TRACE(scenario + " " + name);
      StandinFixture server(scenario);
      std::vector<std::string> lines;
      standin::InstanceState state;
      std::string problem;
      ASSERT_TRUE(standin::ReadLines(file.path().string(), lines));
      ASSERT_TRUE(standin::ParseState(lines, state, problem)) << problem;
      ASSERT_TRUE(standin::WithState(
          state.oracleHome, state.sid,
          [](standin::InstanceState& s) {
            standin::Shutdown(s, "abort");
            return true;
          },
          problem))
          << problem;
      standin::SessionTicket ticket;
      standin::DatabaseError error;
      EXPECT_TRUE(standin::LogOn(state.oracleHome, state.sid, "SYS", "change_on_install", true,
                                 ticket, error))
          << error.text;
      standin::LogOff(ticket);
    }
  }
}

// The shipped server without its entry: the utility's shutdown goes through
// while the instance is registered, the startup after it cannot log on.
TEST(StandinListener, DynamicOnlyServerCannotBeStartedThroughTheAlias) {
  StandinFixture server("ora92_dynamic_only");
  RunUtilityScript(standin::Flavor::SqlPlus, kHome92, kSysdba,
                   {"spool off;", "spool svrORCL.log;", "shutdown immediate;", "exit;"});
  EXPECT_EQ(testing_support::ReadBytes("svrORCL.log"),
            CrLfLines({"Database closed.", "Database dismounted.", "ORACLE instance shut down."}));
  server.Change(kHome92, [](standin::InstanceState& s) { s.faults["logon_prompt_seconds"] = "0"; });
  std::string console;
  RunUtilityScript(standin::Flavor::SqlPlus, kHome92, kSysdba,
                   {"spool off;", "spool svrORCL.log;", "startup open;", "exit;"}, &console);
  EXPECT_NE(console.find(std::string("ERROR:\n") + kNoSuchService92 + "\n"), std::string::npos)
      << console;
  EXPECT_EQ(server.State(kHome92).status, standin::Status::Down);
}

}  // namespace
