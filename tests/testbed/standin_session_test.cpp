// The server side of a session: logon rules and the dictionary queries,
// against shipped scenarios laid out natively.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session_access.h"
#include "standin_fixture.h"

namespace {

using namespace standin_testing;
using standin::BindValue;
using standin::DatabaseError;
using standin::ResultSet;
using standin::SessionTicket;

std::string LogOnError(const std::string& alias, const std::string& user,
                       const std::string& password, bool sysdba) {
  SessionTicket ticket;
  DatabaseError error;
  if (standin::LogOn(kHome92, alias, user, password, sysdba, ticket, error)) {
    return "";
  }
  return error.text;
}

SessionTicket Sysdba(const char* home = kHome92) {
  SessionTicket ticket;
  DatabaseError error;
  EXPECT_TRUE(standin::LogOn(home, "ORCL", "SYS", "change_on_install", true, ticket, error))
      << error.text;
  return ticket;
}

// Column names, then every row, one text per row with values joined by '|'.
std::vector<std::string> Query(const SessionTicket& ticket, const std::string& sql,
                               const std::vector<BindValue>& binds = {}) {
  ResultSet result;
  DatabaseError error;
  if (!standin::Execute(ticket, sql, binds, result, error)) {
    return {error.text};
  }
  std::vector<std::string> out;
  std::string header;
  for (const auto& column : result.columns) {
    header += (header.empty() ? "" : "|") + column.name;
  }
  out.push_back(header);
  for (const auto& row : result.rows) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) {
      line += (i ? "|" : "") + row[i];
    }
    out.push_back(line);
  }
  return out;
}

TEST(StandinLogOn, FollowsTheServersRules) {
  StandinFixture server("ora92_needs_everything");
  struct Case {
    const char* alias;
    const char* user;
    const char* password;
    bool sysdba;
    const char* error;
  };
  const Case cases[] = {
      {"ORCL", "SYS", "change_on_install", true, ""},
      {"orcl", "sys", "CHANGE_ON_INSTALL", true, ""},
      // 9.2 lets SYS in only as SYSDBA (or SYSOPER) without dictionary access.
      {"ORCL", "SYS", "change_on_install", false,
       "ORA-28009: connection to sys should be as sysdba or sysoper"},
      {"ORCL.WORLD", "SYS", "change_on_install", true,
       "ORA-12154: TNS:could not resolve service name"},
      {"ORCL", "SYS", "wrong", true, "ORA-01017: invalid username/password; logon denied"},
      {"ORCL", "SCOTT", "change_on_install", false,
       "ORA-01017: invalid username/password; logon denied"},
      {"ORCL", "internal", "change_on_install", true,
       "ORA-09275: CONNECT INTERNAL is not a valid DBA connection"},
      {"NOSUCH", "SYS", "change_on_install", true, "ORA-12154: TNS:could not resolve service name"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LogOnError(c.alias, c.user, c.password, c.sysdba), c.error)
        << c.alias << " " << c.user << " " << c.password;
  }
}

TEST(StandinLogOn, IdleInstanceTakesOnlySysdba) {
  StandinFixture server("ora92_needs_everything");
  server.Change(kHome92, [](standin::InstanceState& s) { standin::Shutdown(s, "abort"); });
  EXPECT_EQ(LogOnError("ORCL", "SYS", "change_on_install", false),
            "ORA-01034: ORACLE not available");
  EXPECT_EQ(LogOnError("ORCL", "SYS", "change_on_install", true), "");
  server.Change(kHome92, [](standin::InstanceState& s) {
    standin::Startup(s, standin::StartStage::Mount, false);
  });
  EXPECT_EQ(LogOnError("ORCL", "SYS", "change_on_install", false),
            "ORA-01033: ORACLE initialization or shutdown in progress");
}

TEST(StandinLogOn, FaultsAndStoppedService) {
  StandinFixture server("ora92_needs_everything");
  server.Change(kHome92, [](standin::InstanceState& s) {
    s.faults["sysdba_refused"] = "";
    standin::SetParameter(s.parameters, {"o7_dictionary_accessibility", {"TRUE"}});
  });
  EXPECT_EQ(LogOnError("ORCL", "SYS", "change_on_install", true),
            "ORA-01031: insufficient privileges");
  EXPECT_EQ(LogOnError("ORCL", "SYS", "change_on_install", false), "");
  server.Change(kHome92, [](standin::InstanceState& s) { s.serviceRunning = false; });
  EXPECT_EQ(LogOnError("ORCL", "SYS", "change_on_install", false),
            "ORA-12500: TNS:listener failed to start a dedicated server process");
}

TEST(StandinQueries, AnswerTheProductsStatementsFromTheState) {
  StandinFixture server("ora92_needs_everything");
  SessionTicket ticket = Sysdba();
  struct Case {
    const char* sql;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"SELECT banner FROM v$version ",
       {"BANNER", "Oracle9i Enterprise Edition Release 9.2.0.1.0 - Production",
        "PL/SQL Release 9.2.0.1.0 - Production", "CORE\t9.2.0.1.0\tProduction",
        "TNS for 32-bit Windows: Version 9.2.0.1.0 - Production",
        "NLSRTL Version 9.2.0.1.0 - Production"}},
      {"SELECT VALUE$ FROM SYS.PROPS$ WHERE NAME='NLS_CHARACTERSET'", {"VALUE$", "US7ASCII"}},
      {"select value from sys.v_$parameter where name = 'control_files'",
       {"VALUE",
        "C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL, C:\\oracle\\oradata\\ORCL\\CONTROL02.CTL, "
        "C:\\oracle\\oradata\\ORCL\\CONTROL03.CTL"}},
      // The name is compared as written: upper case finds no row.
      {"select value from sys.v_$parameter where name = 'CONTROL_FILES'", {"VALUE"}},
      {"select group#, bytes from v$log", {"GROUP#|BYTES", "1|1048576", "2|1048576", "3|1048576"}},
      {"select member from sys.v_$logfile where group#=2",
       {"MEMBER", "C:\\oracle\\oradata\\ORCL\\REDO02.LOG"}},
      {"select log_mode from sys.gv_$database where rownum = 1 ", {"LOG_MODE", "NOARCHIVELOG"}},
      {"select archiver from sys.v$instance where rownum = 1 ", {"ARCHIVER", "STOPPED"}},
      {"SELECT MIN(a.member) \"ser\", MIN(b.member) \"bu\" from sys.v_$logfile a, "
       "sys.v_$logfile b WHERE SUBSTR(a.member,1,9)!='C:\\BACKUP' AND "
       "SUBSTR(b.member,1,9)='C:\\BACKUP' AND a.group#=b.group# GROUP BY a.GROUP#",
       {"ser|bu"}},
      {"select * from dba_users", {"ORA-00942: table or view does not exist"}},
      {"drop table x", {"ORA-00900: invalid SQL statement"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Query(ticket, c.sql), c.expected) << c.sql;
  }
  std::vector<std::string> dests =
      Query(ticket,
            "select UPPER(name), value from v$parameter where INSTR (UPPER(name), "
            "'LOG_ARCHIVE_DEST') >0 AND INSTR (UPPER(name), '_STATE')=0");
  ASSERT_EQ(dests.size(), 12u);
  EXPECT_EQ(dests[0], "UPPER(NAME)|VALUE");
  EXPECT_EQ(dests[1], "LOG_ARCHIVE_DEST|");
  EXPECT_EQ(dests[11], "LOG_ARCHIVE_DEST_10|");
}

TEST(StandinQueries, PreparedServerWithBindsAndLiterals) {
  StandinFixture server("ora92_prepared");
  SessionTicket ticket = Sysdba();
  const std::string literal =
      "SELECT MIN(a.member) \"ser\", MIN(b.member) \"bu\" from sys.v_$logfile a, "
      "sys.v_$logfile b WHERE SUBSTR(a.member,1,9)!='C:\\BACKUP' AND "
      "SUBSTR(b.member,1,9)='C:\\BACKUP' AND a.group#=b.group# GROUP BY a.GROUP#";
  const std::string bound =
      "SELECT MIN(a.member) \"ser\", MIN(b.member) \"bu\" from sys.v_$logfile a, "
      "sys.v_$logfile b WHERE SUBSTR(a.member,1,:len)!=:dir AND "
      "SUBSTR(b.member,1,:LEN)=:Dir AND a.group#=b.group# GROUP BY a.GROUP#";
  std::vector<std::string> expected = {
      "ser|bu",
      "C:\\oracle\\oradata\\ORCL\\REDO01.LOG|C:\\BACKUP\\REDO01.LOG",
      "C:\\oracle\\oradata\\ORCL\\REDO02.LOG|C:\\BACKUP\\REDO02.LOG",
      "C:\\oracle\\oradata\\ORCL\\REDO03.LOG|C:\\BACKUP\\REDO03.LOG",
  };
  EXPECT_EQ(Query(ticket, literal), expected);
  EXPECT_EQ(Query(ticket, bound, {{"LEN", "9"}, {"dir", "C:\\BACKUP"}}), expected);
  EXPECT_EQ(Query(ticket, bound, {{"LEN", "9"}}),
            std::vector<std::string>{"ORA-01008: not all variables bound"});
  // The server compares the prefix case-sensitively.
  EXPECT_EQ(Query(ticket, bound, {{"len", "9"}, {"dir", "c:\\backup"}}),
            std::vector<std::string>{"ser|bu"});
  EXPECT_EQ(Query(ticket, "select member from sys.v_$logfile where group#=:g", {{"G", "1"}}),
            (std::vector<std::string>{"MEMBER", "C:\\oracle\\oradata\\ORCL\\REDO01.LOG",
                                      "C:\\BACKUP\\REDO01.LOG"}));
  EXPECT_EQ(Query(ticket, "select log_mode from sys.gv_$database where rownum = 1 "),
            (std::vector<std::string>{"LOG_MODE", "ARCHIVELOG"}));
  EXPECT_EQ(Query(ticket, "select archiver from sys.v$instance where rownum = 1 "),
            (std::vector<std::string>{"ARCHIVER", "STARTED"}));
  std::vector<std::string> dests =
      Query(ticket,
            "select UPPER(name), value from v$parameter where INSTR (UPPER(name), "
            "'LOG_ARCHIVE_DEST') >0 AND INSTR (UPPER(name), '_STATE')=0");
  ASSERT_GE(dests.size(), 3u);
  EXPECT_EQ(dests[2], "LOG_ARCHIVE_DEST_1|LOCATION=\"C:\\BACKUP\\ArchLog\"");
}

TEST(StandinQueries, DependOnHowFarTheInstanceIsUp) {
  StandinFixture server("ora92_needs_everything");
  server.Change(kHome92, [](standin::InstanceState& s) { standin::Shutdown(s, "immediate"); });
  SessionTicket idle = Sysdba();
  EXPECT_EQ(Query(idle, "SELECT banner FROM v$version "),
            std::vector<std::string>{"ORA-01034: ORACLE not available"});
  server.Change(kHome92, [](standin::InstanceState& s) {
    standin::Startup(s, standin::StartStage::Nomount, false);
  });
  // The idle session does not see the instance started by someone else.
  EXPECT_EQ(Query(idle, "SELECT banner FROM v$version "),
            std::vector<std::string>{"ORA-03113: end-of-file on communication channel"});
  SessionTicket nomount = Sysdba();
  EXPECT_EQ(Query(nomount, "select group#, bytes from v$log"),
            std::vector<std::string>{"ORA-01507: database not mounted"});
  server.Change(kHome92, [](standin::InstanceState& s) { standin::MountDatabase(s); });
  EXPECT_EQ(Query(nomount, "select log_mode from sys.gv_$database where rownum = 1 "),
            (std::vector<std::string>{"LOG_MODE", "NOARCHIVELOG"}));
  EXPECT_EQ(Query(nomount, "SELECT VALUE$ FROM SYS.PROPS$ WHERE NAME='NLS_CHARACTERSET'"),
            std::vector<std::string>{
                "ORA-01219: database not open: queries allowed on fixed tables/views only"});
  server.Change(kHome92, [](standin::InstanceState& s) { standin::Shutdown(s, "abort"); });
  EXPECT_EQ(Query(nomount, "SELECT banner FROM v$version "),
            std::vector<std::string>{"ORA-03113: end-of-file on communication channel"});
}

TEST(StandinQueries, EachReleaseHasItsBannerAndHome) {
  struct Case {
    const char* scenario;
    const char* home;
    const char* banner;
    size_t destinationRows;
  };
  const Case cases[] = {
      {"ora817_needs_everything", "C:\\oracle\\ora81",
       "Oracle8i Enterprise Edition Release 8.1.7.0.0 - Production", 6},
      {"ora804_needs_everything", "C:\\orant",
       "Oracle8 Enterprise Edition Release 8.0.4.0.0 - Production", 1},
  };
  for (const Case& c : cases) {
    StandinFixture server(c.scenario);
    SessionTicket ticket;
    DatabaseError error;
    ASSERT_TRUE(standin::LogOn(c.home, "ORCL", "SYS", "change_on_install", true, ticket, error))
        << c.scenario << ": " << error.text;
    std::vector<std::string> banner = Query(ticket, "SELECT banner FROM v$version ");
    ASSERT_GE(banner.size(), 2u);
    EXPECT_EQ(banner[1], c.banner);
    EXPECT_EQ(Query(ticket,
                    "select UPPER(name), value from v$parameter where INSTR (UPPER(name), "
                    "'LOG_ARCHIVE_DEST') >0 AND INSTR (UPPER(name), '_STATE')=0")
                  .size(),
              c.destinationRows + 1)
        << c.scenario;
  }
}

}  // namespace

// V$INSTANCE.STATUS as each release's Reference gives it: STARTED after a
// NOMOUNT startup, MOUNTED, OPEN (a restricted open too: LOGINS says that);
// no instance at all is ORA-01034, before any view is read.
TEST(StandinQueries, InstanceStatusFollowsTheStartup) {
  struct Case {
    const char* scenario;
    const char* home;
  };
  const Case cases[] = {{"ora92_needs_everything", kHome92},
                        {"ora817_needs_everything", kHome81},
                        {"ora804_needs_everything", kHome80}};
  const std::string statement = "select status from v$instance";
  for (const Case& c : cases) {
    StandinFixture server(c.scenario);
    EXPECT_EQ(Query(Sysdba(c.home), statement), (std::vector<std::string>{"STATUS", "OPEN"}))
        << c.scenario;
    server.Change(c.home, [](standin::InstanceState& s) { standin::Shutdown(s, "immediate"); });
    EXPECT_EQ(Query(Sysdba(c.home), statement),
              std::vector<std::string>{"ORA-01034: ORACLE not available"})
        << c.scenario;
    server.Change(c.home, [](standin::InstanceState& s) {
      standin::Startup(s, standin::StartStage::Nomount, false);
    });
    EXPECT_EQ(Query(Sysdba(c.home), statement), (std::vector<std::string>{"STATUS", "STARTED"}))
        << c.scenario;
    server.Change(c.home, [](standin::InstanceState& s) { standin::MountDatabase(s); });
    EXPECT_EQ(Query(Sysdba(c.home), statement), (std::vector<std::string>{"STATUS", "MOUNTED"}))
        << c.scenario;
    server.Change(c.home, [](standin::InstanceState& s) {
      standin::Shutdown(s, "immediate");
      standin::Startup(s, standin::StartStage::Open, true);
    });
    EXPECT_EQ(Query(Sysdba(c.home), "SELECT STATUS FROM SYS.V_$INSTANCE WHERE ROWNUM = 1"),
              (std::vector<std::string>{"STATUS", "OPEN"}))
        << c.scenario;
  }
}
