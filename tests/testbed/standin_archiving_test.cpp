// Archiving as the server does it: the destinations each release checks when
// the instance starts and when ALTER SYSTEM sets one, the archive files a log
// switch leaves (named by log_archive_format, placed as each release resolves
// its destination), the groups that wait to be archived and the log switch
// that waits for them, the archiver that cannot write, and manual ARCHIVE LOG.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "session_access.h"
#include "standin_fixture.h"

namespace {

using namespace standin_testing;
using standin::Flavor;
using testing_support::ReadBytes;

const char kInit81[] = "C:\\oracle\\ora81\\DATABASE\\initORCL.ora";
const char kInit80[] = "C:\\orant\\DATABASE\\initORCL.ora";
const char kSpfile92[] = "C:\\oracle\\ora92\\DATABASE\\spfileORCL.ora";

const std::vector<std::string> kClosed = {"Database closed.", "Database dismounted.",
                                          "ORACLE instance shut down."};

Flavor FlavorOf(const std::string& home) {
  return home == kHome80 ? Flavor::ServerManager : Flavor::SqlPlus;
}

// The parameter file the scenario's instance starts from.
std::string ParameterFileOf(const std::string& home) {
  return home == kHome92 ? kSpfile92 : home == kHome81 ? kInit81 : kInit80;
}

void AppendLines(const std::string& file, const std::vector<std::string>& added) {
  std::vector<std::string> lines;
  ASSERT_TRUE(standin::ReadLines(file, lines)) << file;
  lines.insert(lines.end(), added.begin(), added.end());
  ASSERT_TRUE(standin::WriteLines(file, lines));
}

void MakeFolder(const StandinFixture& server, const std::string& relative) {
  std::filesystem::create_directories(server.Root() + "/c/" + relative);
}

// A query on a SYSDBA session of the client library: the first column of the
// first row.
std::string QueryValue(const std::string& home, const std::string& sql) {
  standin::SessionTicket ticket;
  standin::DatabaseError error;
  if (!standin::LogOn(home, "ORCL", "SYS", "change_on_install", true, ticket, error)) {
    return error.text;
  }
  standin::ResultSet result;
  bool ok = standin::Execute(ticket, sql, {}, result, error);
  standin::LogOff(ticket);
  if (!ok) {
    return error.text;
  }
  return result.rows.empty() ? "" : result.rows.front().front();
}

// A normal (not SYSDBA) logon: "" when it is let in.
std::string NormalLogOnError(const std::string& home) {
  standin::SessionTicket ticket;
  standin::DatabaseError error;
  if (!standin::LogOn(home, "ORCL", "SYS", "change_on_install", false, ticket, error)) {
    return error.text;
  }
  standin::LogOff(ticket);
  return "";
}

std::vector<std::string> Untranslatable(const std::string& parameter, int osError) {
  return {"ORA-16032: parameter " + parameter + " destination string cannot be translated",
          "ORA-09291: sksachk: invalid device specified for archive destination",
          "OSD-04018: Unable to access the specified directory or device.",
          osError == 2 ? "O/S-Error: (OS 2) The system cannot find the file specified."
                       : "O/S-Error: (OS 3) The system cannot find the path specified."};
}

TEST(StandinArchiveDestinations, StartupTakesOnlyADestinationTheReleaseCanUse) {
  struct Case {
    const char* what;
    const char* scenario;
    const char* home;
    std::vector<std::string> added;    // parameter lines
    const char* folder;                // made under drive C: first (nullptr: none)
    std::vector<std::string> refusal;  // empty: the database opens
  };
  const Case cases[] = {
      {"8.1 numbered destination without LOCATION=",
       "ora817_needs_everything",
       kHome81,
       {"log_archive_dest_1 = 'C:\\BACKUP\\ArchLog'"},
       "BACKUP/ArchLog",
       {"ORA-16024: parameter LOG_ARCHIVE_DEST_1 cannot be parsed"}},
      {"8.1 LOCATION= whose path does not exist",
       "ora817_needs_everything",
       kHome81,
       {"log_archive_start = true", "log_archive_dest_1 = 'LOCATION=C:\\BACKUP\\ArchLog'"},
       nullptr,
       Untranslatable("LOG_ARCHIVE_DEST_1", 3)},
      {"8.1 LOG_ARCHIVE_DEST naming no folder, archiver stopped",
       "ora817_needs_everything",
       kHome81,
       {"log_archive_dest = C:\\BACKUP\\ArchLog"},
       "BACKUP",
       Untranslatable("LOG_ARCHIVE_DEST", 2)},
      {"9.2 a second destination's last folder missing",
       "ora92_prepared",
       kHome92,
       {"*.log_archive_dest_2='LOCATION=\"C:\\BACKUP\\Second\"'"},
       nullptr,
       Untranslatable("LOG_ARCHIVE_DEST_2", 2)},
      {"8.1 a standby service is not looked for",
       "ora817_needs_everything",
       kHome81,
       {"log_archive_dest_1 = 'SERVICE=standby'"},
       nullptr,
       {}},
      {"9.2 a doubled backslash is one separator",
       "ora92_prepared",
       kHome92,
       {"*.log_archive_dest_1='LOCATION=\"C:\\BACKUP\\\\ArchLog\"'"},
       nullptr,
       {}},
      // 8.0 knows no such check: its archiver fails when it archives.
      {"8.0 LOG_ARCHIVE_DEST in a folder that does not exist",
       "ora804_needs_everything",
       kHome80,
       {"log_archive_start = true", "log_archive_dest = C:\\BACKUP\\Nowhere\\\\", ""},
       nullptr,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StandinFixture server(c.scenario);
    if (c.folder != nullptr) {
      MakeFolder(server, c.folder);
    }
    AppendLines(ParameterFileOf(c.home), c.added);
    std::string spool = SpoolOf(FlavorOf(c.home), c.home, {"shutdown immediate;", "startup;"});
    if (c.refusal.empty()) {
      EXPECT_NE(spool.find("Database opened.\r\n"), std::string::npos) << spool;
      continue;
    }
    std::vector<std::string> expected = kClosed;
    expected.insert(expected.end(), c.refusal.begin(), c.refusal.end());
    EXPECT_EQ(spool, CrLfLines(expected));
    EXPECT_EQ(server.State(c.home).status, standin::Status::Down);
  }
}

TEST(StandinArchiveDestinations, AlterSystemSetTakesOnlyADestinationTheServerCanUse) {
  StandinFixture server("ora92_needs_everything");
  MakeFolder(server, "BACKUP");
  auto refused = [](const std::string& statement, std::vector<std::string> lines) {
    std::vector<std::string> spool = {statement, "*", "ERROR at line 1:",
                                      "ORA-02097: parameter cannot be modified because specified "
                                      "value is invalid"};
    spool.insert(spool.end(), lines.begin(), lines.end());
    spool.push_back("");
    return CrLfLines(spool);
  };
  const std::string kMemory =
      "alter system set log_archive_dest_1='LOCATION=C:\\BACKUP\\ArchLog' scope=memory";
  EXPECT_EQ(SpoolOf(Flavor::SqlPlus, kHome92, {kMemory + ";"}),
            refused(kMemory, Untranslatable("LOG_ARCHIVE_DEST_1", 2)));
  const std::string kUnparsed = "alter system set log_archive_dest_1='C:\\BACKUP' scope=spfile";
  EXPECT_EQ(SpoolOf(Flavor::SqlPlus, kHome92, {kUnparsed + ";"}),
            refused(kUnparsed, {"ORA-16024: parameter LOG_ARCHIVE_DEST_1 cannot be parsed"}));
  EXPECT_EQ(server.State(kHome92).ParameterValue("log_archive_dest_1"), "");
  // Into the server parameter file alone the folder is not looked for yet:
  // the next startup does that.
  EXPECT_EQ(SpoolOf(Flavor::SqlPlus, kHome92,
                    {"alter system set log_archive_dest_1='LOCATION=C:\\BACKUP\\ArchLog' "
                     "scope=spfile;"}),
            CrLfLines({"", "System altered.", ""}));
  MakeFolder(server, "BACKUP/ArchLog");
  EXPECT_EQ(SpoolOf(Flavor::SqlPlus, kHome92, {kMemory + ";"}),
            CrLfLines({"", "System altered.", ""}));
  EXPECT_EQ(server.State(kHome92).ParameterValue("log_archive_dest_1"),
            "LOCATION=C:\\BACKUP\\ArchLog");
  // 8.1's single destination the same way.
  StandinFixture old("ora817_needs_everything");
  const std::string kOld = "alter system set log_archive_dest='C:\\nowhere'";
  EXPECT_EQ(SpoolOf(Flavor::SqlPlus, kHome81, {kOld + ";"}),
            refused(kOld, Untranslatable("LOG_ARCHIVE_DEST", 2)));
}

TEST(StandinArchiving, ALogSwitchLeavesTheArchiveFileWhereTheReleasePutsIt) {
  struct Case {
    const char* what;
    const char* scenario;
    const char* home;
    std::vector<std::string> added;  // parameter lines
    const char* file;                // the archive file of sequence 12
  };
  const Case cases[] = {
      {"9.2 LOCATION= folder", "ora92_prepared", kHome92, {}, "C:\\BACKUP\\ArchLog\\ARC00012.001"},
      {"8.1 LOCATION= folder", "ora817_prepared", kHome81, {}, "C:\\BACKUP\\ArchLog\\ARC00012.001"},
      {"8.0 prefix with its closing backslash",
       "ora804_prepared",
       kHome80,
       {},
       "C:\\BACKUP\\ArchLog\\ARC00012.001"},
      // Without the backslash the name is appended to the folder's own name.
      {"8.0 prefix without closing backslash",
       "ora804_prepared",
       kHome80,
       {"log_archive_dest = C:\\BACKUP\\ArchLog"},
       "C:\\BACKUP\\ArchLogARC00012.001"},
      {"8.1 LOG_ARCHIVE_DEST is a folder",
       "ora817_needs_everything",
       kHome81,
       {"log_archive_start = true", "log_archive_dest = C:\\BACKUP"},
       "C:\\BACKUP\\ARC00012.001"},
      {"8.1 log_archive_format, lower case not padded",
       "ora817_prepared",
       kHome81,
       {"log_archive_format = LOG%s_%t.ARC"},
       "C:\\BACKUP\\ArchLog\\LOG12_1.ARC"},
      {"9.2 log_archive_format, every variable",
       "ora92_prepared",
       kHome92,
       {"*.log_archive_format='A%S_%T_%%.%s'"},
       "C:\\BACKUP\\ArchLog\\A00012_001_%.12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StandinFixture server(c.scenario);
    MakeFolder(server, "BACKUP");
    AppendLines(ParameterFileOf(c.home), c.added);
    std::vector<std::string> body = {"shutdown immediate;", "startup mount;"};
    if (std::string(c.scenario).find("needs_everything") != std::string::npos) {
      body.push_back("alter database archivelog;");
    }
    body.insert(body.end(), {"alter database open;", "alter system switch logfile;"});
    std::string spool = SpoolOf(FlavorOf(c.home), c.home, body);
    EXPECT_TRUE(standin::FileExists(c.file)) << spool;
    std::string content;
    standin::ReadWhole(c.file, content);
    EXPECT_EQ(content, "STANDIN ARCHIVED LOG THREAD 1 SEQUENCE 12\r\n");
    standin::InstanceState state = server.State(c.home);
    EXPECT_EQ(state.logSequence, 13);
    EXPECT_TRUE(state.unarchived.empty());
    EXPECT_EQ(QueryValue(c.home, "select archiver from v$instance"), "STARTED");
  }
}

TEST(StandinArchiving, WithoutTheArchiverGroupsWaitUntilALogSwitchWaitsForThem) {
  StandinFixture server("ora817_needs_everything");
  // The knob only ends a utility that a fault of the stand-in leaves waiting.
  server.Change(kHome81,
                [](standin::InstanceState& s) { s.faults["waiting_utility_ends_after"] = "30"; });
  std::string spool =
      SpoolOf(Flavor::SqlPlus, kHome81,
              {"shutdown immediate;", "startup mount;", "alter database archivelog;",
               "alter database open;", "alter system switch logfile;",
               "alter system switch logfile;", "archive log list;"});
  EXPECT_NE(spool.find("Automatic archival             Disabled\r\n"
                       "Archive destination            C:\\oracle\\ora81\\RDBMS\r\n"
                       "Oldest online log sequence     12\r\n"
                       "Next log sequence to archive   12\r\n"
                       "Current log sequence           14\r\n"),
            std::string::npos)
      << spool;
  EXPECT_EQ(server.State(kHome81).unarchived.size(), 2u);
  EXPECT_EQ(NormalLogOnError(kHome81), "") << "one group is still free";
  EXPECT_EQ(QueryValue(kHome81, "select archiver from v$instance"), "STOPPED");

  // The next switch would reuse a group that waits: it waits for real.
  pid_t child = fork();
  if (child == 0) {
    RunUtilityScript(Flavor::SqlPlus, kHome81, kSysdba,
                     {"spool svrSWITCH.log;", "alter system switch logfile;", "exit;"});
    _exit(0);
  }
  while (!server.State(kHome81).ArchiverStuck() && StillRunning(child)) {
    usleep(20 * 1000);
  }
  usleep(300 * 1000);
  EXPECT_TRUE(StillRunning(child));
  EXPECT_EQ(server.State(kHome81).unarchived.size(), 3u) << "every online group waits";
  EXPECT_EQ(server.State(kHome81).logSequence, 14);
  EXPECT_EQ(NormalLogOnError(kHome81),
            "ORA-00257: archiver error. Connect internal only, until freed.");
  EXPECT_EQ(QueryValue(kHome81, "select archiver from v$instance"), "STOPPED")
      << "SYSDBA still gets in";

  // Archiving by hand frees the groups; the waiting switch goes on.
  MakeFolder(server, "oracle/ora81/RDBMS");
  EXPECT_EQ(SpoolOf(Flavor::SqlPlus, kHome81, {"alter system archive log all;"}),
            CrLfLines({"", "System altered.", ""}));
  Finish(child);
  EXPECT_EQ(ReadBytes("svrSWITCH.log"), CrLfLines({"", "System altered.", ""}));
  EXPECT_TRUE(standin::FileExists("C:\\oracle\\ora81\\RDBMS\\ARC00012.001"));
  EXPECT_TRUE(standin::FileExists("C:\\oracle\\ora81\\RDBMS\\ARC00013.001"));
  standin::InstanceState state = server.State(kHome81);
  EXPECT_EQ(state.logSequence, 15);
  ASSERT_EQ(state.unarchived.size(), 1u);
  EXPECT_EQ(state.unarchived.front().sequence, 14);
  EXPECT_EQ(NormalLogOnError(kHome81), "");

  // A waiting switch whose utility is closed leaves the instance stuck.
  server.Change(kHome81,
                [](standin::InstanceState& s) { s.faults["waiting_utility_ends_after"] = "1"; });
  EXPECT_EQ(SpoolOf(Flavor::SqlPlus, kHome81,
                    {"alter system switch logfile;", "alter system switch logfile;",
                     "alter system switch logfile;"}),
            CrLfLines({"", "System altered.", ""}));
  EXPECT_TRUE(server.State(kHome81).ArchiverStuck());
  EXPECT_EQ(NormalLogOnError(kHome81),
            "ORA-00257: archiver error. Connect internal only, until freed.");
}

TEST(StandinArchiving, AnArchiverThatCannotWriteHasFailedAndCatchesUpLater) {
  StandinFixture server("ora92_prepared");
  // A switch that should not wait ends the utility rather than hanging.
  server.Change(kHome92,
                [](standin::InstanceState& s) { s.faults["waiting_utility_ends_after"] = "5"; });
  std::filesystem::remove_all(standin::HostPath("C:\\BACKUP\\ArchLog"));
  EXPECT_EQ(QueryValue(kHome92, "select archiver from v$instance"), "FAILED");
  EXPECT_EQ(
      SpoolOf(Flavor::SqlPlus, kHome92,
              {"alter system switch logfile;", "alter system switch logfile;",
               "alter system archive log all;"}),
      CrLfLines({"", "System altered.", "", "", "System altered.", "",
                 "alter system archive log all", "*",
                 "ERROR at line 1:", "ORA-16038: log 3 sequence# 12 cannot be archived",
                 "ORA-19504: failed to create file \"C:\\BACKUP\\ArchLog\\ARC00012.001\"",
                 "ORA-00312: online log 3 thread 1: 'C:\\oracle\\oradata\\ORCL\\REDO03.LOG'", ""}));
  EXPECT_EQ(server.State(kHome92).unarchived.size(), 2u) << "the groups switched out wait";
  // The folder back: the next switch finds the archiver working again, and it
  // catches up with every group that waits.
  MakeFolder(server, "BACKUP/ArchLog");
  EXPECT_EQ(QueryValue(kHome92, "select archiver from v$instance"), "STARTED");
  SpoolOf(Flavor::SqlPlus, kHome92, {"alter system switch logfile;"});
  for (const char* file : {"C:\\BACKUP\\ArchLog\\ARC00012.001", "C:\\BACKUP\\ArchLog\\ARC00013.001",
                           "C:\\BACKUP\\ArchLog\\ARC00014.001"}) {
    EXPECT_TRUE(standin::FileExists(file)) << file;
  }
  EXPECT_TRUE(server.State(kHome92).unarchived.empty());

  // 8.0 starts regardless and fails when it archives, in its own words.
  StandinFixture old("ora804_prepared");
  std::filesystem::remove_all(standin::HostPath("C:\\BACKUP\\ArchLog"));
  EXPECT_EQ(QueryValue(kHome80, "select archiver from v$instance"), "FAILED");
  EXPECT_EQ(SpoolOf(Flavor::ServerManager, kHome80,
                    {"alter system switch logfile;", "alter system archive log next;"}),
            CrLfLines({"Statement processed.",
                       "ORA-00255: error archiving log 2 of thread 1, sequence # 12",
                       "ORA-00270: error creating archive log C:\\BACKUP\\ArchLog\\ARC00012.001",
                       "OSD-04002: unable to open file",
                       "O/S-Error: (OS 3) The system cannot find the path specified."}));
}

TEST(StandinArchiving, ManualArchiveLogAsTheServerAnswersIt) {
  struct Case {
    const char* scenario;
    const char* home;
    std::vector<std::string> before;
    const char* statement;
    const char* error;  // nullptr: accepted
  };
  const Case cases[] = {
      {"ora92_needs_everything",
       kHome92,
       {},
       "alter system archive log current",
       "ORA-00258: manual archiving in NOARCHIVELOG mode must identify log"},
      {"ora92_prepared",
       kHome92,
       {},
       "alter system archive log all",
       "ORA-00271: there are no logs that need archiving"},
      {"ora92_prepared",
       kHome92,
       {},
       "alter system archive log next",
       "ORA-00271: there are no logs that need archiving"},
      {"ora92_prepared",
       kHome92,
       {},
       "alter system archive log sequence 12",
       "ORA-00259: log 3 of open instance ORCL (thread 1) is the current log, cannot archive"},
      {"ora92_prepared",
       kHome92,
       {},
       "alter system archive log sequence 9",
       "ORA-00260: cannot find online log sequence 9 for thread 1"},
      {"ora92_prepared",
       kHome92,
       {},
       "alter system archive log sequence 11",
       "ORA-16013: log 2 sequence# 11 does not need archiving"},
      {"ora804_prepared",
       kHome80,
       {},
       "alter system archive log sequence 11",
       "ORA-00271: there are no logs that need archiving"},
      {"ora92_prepared",
       kHome92,
       {"shutdown immediate;", "startup mount;"},
       "alter system archive log current",
       "ORA-01109: database not open"},
      // With the archiver stopped: archived all the same.
      {"ora817_needs_everything",
       kHome81,
       {"shutdown immediate;", "startup mount;", "alter database archivelog;",
        "alter database open;"},
       "alter system archive log current",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    StandinFixture server(c.scenario);
    MakeFolder(server, "oracle/ora81/RDBMS");
    SpoolOf(FlavorOf(c.home), c.home, c.before);
    std::string spool = SpoolOf(FlavorOf(c.home), c.home, {std::string(c.statement) + ";"});
    if (c.error == nullptr) {
      EXPECT_EQ(spool, CrLfLines({"", "System altered.", ""}));
      EXPECT_TRUE(standin::FileExists("C:\\oracle\\ora81\\RDBMS\\ARC00012.001"));
      EXPECT_EQ(server.State(c.home).logSequence, 13);
      EXPECT_TRUE(server.State(c.home).unarchived.empty());
    } else if (FlavorOf(c.home) == Flavor::ServerManager) {
      EXPECT_EQ(spool, CrLfLines({c.error}));
    } else {
      EXPECT_EQ(spool, CrLfLines({c.statement, "*", "ERROR at line 1:", c.error, ""}));
    }
  }
}

}  // namespace
