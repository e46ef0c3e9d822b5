// The sessions the simulated instance knows: a normal shutdown waits for every
// other session, a transactional one only for a transaction, immediate and
// abort disconnect everyone; a session whose process ended is gone; the other
// sessions' next call fails; a waiting utility may be closed by its knob.
// The utility runs in a child process, as the real one runs beside the product.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "session_access.h"
#include "standin_fixture.h"

namespace {

using namespace standin_testing;
using standin::Flavor;
using testing_support::ReadBytes;

const std::vector<std::string> kShutDown = {"Database closed.", "Database dismounted.",
                                            "ORACLE instance shut down."};

// The product's shutdown script, run by sqlplusw in a child process.
pid_t StartShutdown(const std::string& home, const std::string& mode) {
  pid_t child = fork();
  if (child == 0) {
    RunUtilityScript(Flavor::SqlPlus, home, kSysdba,
                     {"spool off;", "spool svrORCL.log;", "shutdown " + mode + ";", "exit;"});
    _exit(0);
  }
  return child;
}

standin::SessionTicket Client(const std::string& home) {
  standin::SessionTicket ticket;
  standin::DatabaseError error;
  EXPECT_TRUE(standin::LogOn(home, "ORCL", "SYS", "change_on_install", true, ticket, error))
      << error.text;
  return ticket;
}

size_t Sessions(const StandinFixture& server, const std::string& home) {
  return server.State(home).sessions.size();
}

// Waits until the utility has logged on (or has ended already), then gives a
// shutdown that does not wait the time to finish.
void UntilUtilityConnected(const StandinFixture& server, const std::string& home, size_t before,
                           pid_t utility) {
  while (Sessions(server, home) <= before && StillRunning(utility)) {
    usleep(20 * 1000);
  }
  usleep(500 * 1000);
}

TEST(StandinSessions, NormalShutdownWaitsUntilNoOtherSessionIsConnected) {
  StandinFixture server("ora92_needs_everything");
  standin::SessionTicket product = Client(kHome92);
  pid_t utility = StartShutdown(kHome92, "normal");
  UntilUtilityConnected(server, kHome92, 1, utility);
  EXPECT_TRUE(StillRunning(utility)) << "the shutdown waits for the product's session";
  EXPECT_EQ(server.State(kHome92).status, standin::Status::Open);
  EXPECT_EQ(ReadBytes("svrORCL.log"), "") << "nothing spooled while waiting";

  standin::LogOff(product);
  Finish(utility);
  EXPECT_EQ(ReadBytes("svrORCL.log"), CrLfLines(kShutDown));
  EXPECT_EQ(server.State(kHome92).status, standin::Status::Down);
  EXPECT_TRUE(server.State(kHome92).sessions.empty()) << "the utility's session ended with it";
}

TEST(StandinSessions, ASessionWhoseProcessEndedDoesNotHoldTheShutdown) {
  StandinFixture server("ora92_needs_everything");
  pid_t client = fork();
  if (client == 0) {
    Client(kHome92);  // never logs off
    _exit(0);
  }
  Finish(client);
  ASSERT_EQ(server.State(kHome92).status, standin::Status::Open);
  RunUtilityScript(Flavor::SqlPlus, kHome92, kSysdba, {"spool svrORCL.log;", "shutdown;", "exit;"});
  EXPECT_EQ(ReadBytes("svrORCL.log"), CrLfLines(kShutDown));
}

// While a normal or transactional shutdown waits, the instance takes no new
// session, SYSDBA's included, through the client library or a utility.
TEST(StandinSessions, NoLogonWhileAShutdownWaits) {
  const char kRefused[] = "ORA-01090: shutdown in progress - connection is not permitted";
  for (const char* mode : {"normal", "transactional"}) {
    SCOPED_TRACE(mode);
    StandinFixture server("ora92_needs_everything");
    server.Change(kHome92, [mode](standin::InstanceState& s) {
      s.faults["logon_prompt_seconds"] = "0";
      s.faults["other_session"] = std::string(mode) == "transactional" ? "transaction" : "";
    });
    pid_t utility = StartShutdown(kHome92, mode);
    UntilUtilityConnected(server, kHome92, 0, utility);
    ASSERT_TRUE(StillRunning(utility));
    standin::SessionTicket ticket;
    standin::DatabaseError error;
    EXPECT_FALSE(standin::LogOn(kHome92, "ORCL", "SYS", "change_on_install", true, ticket, error));
    EXPECT_EQ(error.text, kRefused);
    standin::LogOff(ticket);  // had it been let in, it would hold the shutdown
    std::string console;
    RunUtilityScript(Flavor::SqlPlus, kHome92, kSysdba, {"exit;"}, &console);
    EXPECT_NE(console.find(std::string("ERROR:\n") + kRefused + "\n"), std::string::npos)
        << console;
    // The other session ends: the shutdown goes on, and an idle instance takes
    // SYSDBA again.
    server.Change(kHome92, [](standin::InstanceState& s) { s.faults.erase("other_session"); });
    Finish(utility);
    EXPECT_EQ(server.State(kHome92).status, standin::Status::Down);
    EXPECT_TRUE(standin::LogOn(kHome92, "ORCL", "SYS", "change_on_install", true, ticket, error))
        << error.text;
    standin::LogOff(ticket);
  }
  // A waiting utility closed by its knob stops refusing logons with it.
  StandinFixture server("ora92_needs_everything");
  server.Change(kHome92, [](standin::InstanceState& s) {
    s.faults["other_session"] = "";
    s.faults["waiting_utility_ends_after"] = "1";
  });
  RunUtilityScript(Flavor::SqlPlus, kHome92, kSysdba, {"shutdown normal;", "exit;"});
  EXPECT_EQ(server.State(kHome92).shutdownWaitingSession, 0);
  standin::SessionTicket ticket;
  standin::DatabaseError error;
  EXPECT_TRUE(standin::LogOn(kHome92, "ORCL", "SYS", "change_on_install", true, ticket, error))
      << error.text;
  standin::LogOff(ticket);
}

TEST(StandinSessions, TransactionalWaitsOnlyForATransaction) {
  struct Case {
    const char* otherSession;  // the knob's argument; nullptr: no knob
    bool waits;
  };
  const Case cases[] = {{nullptr, false}, {"", false}, {"transaction", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.otherSession == nullptr ? "no other session" : c.otherSession);
    StandinFixture server("ora817_needs_everything");
    standin::SessionTicket product = Client(kHome81);  // connected, no transaction
    if (c.otherSession != nullptr) {
      server.Change(
          kHome81, [&c](standin::InstanceState& s) { s.faults["other_session"] = c.otherSession; });
    }
    pid_t utility = StartShutdown(kHome81, "transactional");
    if (c.waits) {
      UntilUtilityConnected(server, kHome81, 1, utility);
      EXPECT_TRUE(StillRunning(utility));
      EXPECT_EQ(server.State(kHome81).status, standin::Status::Open);
      // The transaction ends: the foreign session has nothing left to wait for.
      server.Change(kHome81, [](standin::InstanceState& s) { s.faults["other_session"] = ""; });
    }
    Finish(utility);
    EXPECT_EQ(ReadBytes("svrORCL.log"), CrLfLines(kShutDown));
    standin::InstanceState state = server.State(kHome81);
    EXPECT_EQ(state.status, standin::Status::Down);
    EXPECT_FALSE(state.HasFault("other_session")) << "disconnected, and it does not come back";
    EXPECT_TRUE(state.sessions.empty()) << "the rest are disconnected";
    // The product's next call learns it was disconnected.
    standin::ResultSet result;
    standin::DatabaseError error;
    EXPECT_FALSE(standin::Execute(product, "select log_mode from v$database", {}, result, error));
    EXPECT_EQ(error.text, "ORA-03113: end-of-file on communication channel");
  }
}

TEST(StandinSessions, ImmediateAndAbortDisconnectEveryone) {
  for (const char* mode : {"immediate", "abort"}) {
    SCOPED_TRACE(mode);
    StandinFixture server("ora92_needs_everything");
    standin::SessionTicket product = Client(kHome92);
    server.Change(kHome92,
                  [](standin::InstanceState& s) { s.faults["other_session"] = "transaction"; });
    RunUtilityScript(Flavor::SqlPlus, kHome92, kSysdba,
                     {"spool svrORCL.log;", std::string("shutdown ") + mode + ";", "exit;"});
    EXPECT_NE(ReadBytes("svrORCL.log").find("ORACLE instance shut down.\r\n"), std::string::npos);
    standin::InstanceState state = server.State(kHome92);
    EXPECT_FALSE(state.HasFault("other_session"));
    EXPECT_TRUE(state.sessions.empty());
    // A restart does not bring the foreign session back.
    RunUtilityScript(Flavor::SqlPlus, kHome92, kSysdba, {"startup;", "exit;"});
    EXPECT_FALSE(server.State(kHome92).HasFault("other_session"));
    standin::ResultSet result;
    standin::DatabaseError error;
    EXPECT_FALSE(standin::Execute(product, "select log_mode from v$database", {}, result, error));
    EXPECT_EQ(error.text, "ORA-03113: end-of-file on communication channel");
  }
}

// The knob the product's tests use to make a transactional shutdown fail soon:
// the utility ends as if its window were closed, with nothing more spooled.
TEST(StandinSessions, WaitingUtilityEndsAfterTheKnobsSeconds) {
  StandinFixture server("ora92_needs_everything");
  server.Change(kHome92, [](standin::InstanceState& s) {
    s.faults["other_session"] = "transaction";
    s.faults["waiting_utility_ends_after"] = "1";
  });
  RunUtilityScript(Flavor::SqlPlus, kHome92, kSysdba,
                   {"spool off;", "spool svrORCL.log;", "shutdown transactional;",
                    "select log_mode from v$database;", "exit;"});
  EXPECT_EQ(ReadBytes("svrORCL.log"), "");
  standin::InstanceState state = server.State(kHome92);
  EXPECT_EQ(state.status, standin::Status::Open);
  EXPECT_TRUE(state.HasFault("other_session"));
  EXPECT_TRUE(state.sessions.empty()) << "the closed utility's session is gone";
}

TEST(StandinSessions, CharacterSetChangeNeedsTheOnlySession) {
  struct Case {
    const char* what;
    bool clientSession;
    bool otherSessionKnob;
    bool accepted;
  };
  const Case cases[] = {
      {"the changing session alone", false, false, true},
      {"a client connected", true, false, false},
      {"the knob's foreign session", false, true, false},
  };
  for (const Case& c : cases) {
    standin::InstanceState state;
    state.sid = "ORCL";
    state.status = standin::Status::Open;
    state.restricted = true;
    state.characterSet = "US7ASCII";
    int own = standin::OpenSession(state, "utility");
    if (c.clientSession) {
      standin::OpenSession(state, "client");
    }
    if (c.otherSessionKnob) {
      state.faults["other_session"] = "";
    }
    standin::Feedback feedback;
    bool recognised = false;
    standin::Outcome outcome = standin::RunStatement(
        state, "ALTER DATABASE CHARACTER SET CL8MSWIN1251", feedback, recognised, own);
    if (c.accepted) {
      EXPECT_TRUE(outcome.Ok()) << c.what;
      EXPECT_EQ(state.characterSet, "CL8MSWIN1251") << c.what;
    } else {
      EXPECT_EQ(outcome.Errors(),
                std::vector<std::string>{
                    "ORA-12721: operation cannot execute when other sessions are active"})
          << c.what;
      EXPECT_EQ(state.characterSet, "US7ASCII") << c.what;
    }
  }
}

}  // namespace
