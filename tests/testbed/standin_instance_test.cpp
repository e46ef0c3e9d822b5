// The simulated instance through its utilities: startup reads the parameter
// files as the server does, the server's refusals, the files it makes, the
// spool output byte for byte, and concurrent changes of the state.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "standin_fixture.h"
#include "utility.h"

namespace {

using namespace standin_testing;
using standin::Flavor;
using testing_support::ReadBytes;

// Runs script through the utility from the current folder; returns the spool
// file's bytes.
std::string RunUtility(Flavor flavor, const std::string& home, const std::string& logon,
                       const std::vector<std::string>& script) {
  // The spool name is fixed, so the bytes returned only belong to this run when the script itself
  // says "spool svrORCL.log;". Scripts that only shut down, as at 316 and 334, leave the result
  // unused.
  RunUtilityScript(flavor, home, logon, script);
  return ReadBytes("svrORCL.log");
}

// The spool's expected bytes: each line ending in CR LF.
std::string Lines(const std::vector<std::string>& lines) {
  // A trailing "" in the list becomes a bare CR LF, so {"a", ""} gives "a\r\n\r\n". This is how
  // the blank line SQL*Plus writes after a feedback or error message is expected.
  return CrLfLines(lines);
}

// The banner this 9.2 scenario spools after each successful startup, shared by several
// expectations through Concat.
const std::vector<std::string> kStarted92 = {
    "ORACLE instance started.",
    "",
    "Total System Global Area  135338868 bytes",
    "Fixed Size                   453492 bytes",
    "Variable Size             109051904 bytes",
    "Database Buffers           25165824 bytes",
    "Redo Buffers                 667648 bytes",
};

// Flattens the parts in order, so Concat({{"a"}, {"b", "c"}}) gives {"a", "b", "c"}. An empty part
// adds nothing.
std::vector<std::string> Concat(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

TEST(StandinSqlPlus, ArchiveLogScriptSpoolsTheRealMessages) {
  StandinFixture server("ora92_needs_everything");
  // The instance starts open, so the script first shuts it down. It then mounts it, switches on
  // ARCHIVELOG, opens it and lists the log settings.
  std::string spool = RunUtility(
      Flavor::SqlPlus, kHome92, kSysdba,
      {"spool off;", "spool svrORCL.log;", "shutdown immediate;", "startup mount;",
       "alter database archivelog;", "alter database open;", "archive log list;", "exit;"});
  // SQL*Plus puts blank lines around "Database altered." but not around the shutdown and startup
  // messages. The exact byte compare checks that spacing as well as the text.
  EXPECT_EQ(
      spool,
      Lines(Concat({{"Database closed.", "Database dismounted.", "ORACLE instance shut down."},
                    kStarted92,
                    {"Database mounted.", "", "Database altered.", "", "", "Database altered.", "",
                     "Database log mode              Archive Mode",
                     "Automatic archival             Disabled",
                     "Archive destination            C:\\oracle\\ora92\\RDBMS",
                     // Logs filled before ARCHIVELOG mode are not archived: none waits.
                     "Oldest online log sequence     10", "Next log sequence to archive   12",
                     "Current log sequence           12"}})));
  // Read back after the utility has returned, so this checks the state the run saved, not just the
  // spool text.
  standin::InstanceState state = server.State(kHome92);
  EXPECT_EQ(state.status, standin::Status::Open);
  EXPECT_TRUE(state.archiveLogMode);
}

TEST(StandinSqlPlus, RefusalsAsTheServerGivesThem) {
  StandinFixture server("ora92_needs_everything");
  struct Case {
    std::vector<std::string> body;
    std::vector<std::string> spool;
  };
  // All cases run one after another on the same fixture, so each starts from the state the one
  // before left. The fourth case's abort leaves the instance down, which lets the fifth start it
  // in NOMOUNT. There, SHUTDOWN IMMEDIATE first reports ORA-01507 and then shuts the instance
  // down.
  const Case cases[] = {
      // Archivelog on an open database.
      {{"alter database archivelog;"},
       {"alter database archivelog", "*", "ERROR at line 1:",
        "ORA-01126: database must be mounted in this instance and not open in any instance", ""}},
      {{"startup;"}, {"ORA-01081: cannot start already-running ORACLE - shut it down first"}},
      // The character set: restricted session first (supersets: StandinCharacterSet).
      {{"ALTER DATABASE CHARACTER SET CL8MSWIN1251;"},
       {"ALTER DATABASE CHARACTER SET CL8MSWIN1251", "*",
        "ERROR at line 1:", "ORA-12719: operation requires database is in RESTRICTED mode", ""}},
      {{"shutdown abort;", "shutdown immediate;", "alter database open;"},
       {"ORACLE instance shut down.", "ORA-01034: ORACLE not available",
        "ORA-27101: shared memory realm does not exist", "alter database open", "*",
        "ERROR at line 1:", "ORA-01034: ORACLE not available",
        "ORA-27101: shared memory realm does not exist", ""}},
      // Not mounted yet: the statement needs a mounted database.
      {{"startup nomount;", "alter database archivelog;", "shutdown immediate;"},
       Concat({kStarted92,
               {"alter database archivelog", "*",
                "ERROR at line 1:", "ORA-01507: database not mounted", "",
                "ORA-01507: database not mounted", "ORACLE instance shut down."}})},
  };
  for (const Case& c : cases) {
    std::vector<std::string> script = {"spool off;", "spool svrORCL.log;"};
    script.insert(script.end(), c.body.begin(), c.body.end());
    script.push_back("exit;");
    // The first statement of the body is printed with any mismatch, to name the failing case.
    EXPECT_EQ(RunUtility(Flavor::SqlPlus, kHome92, kSysdba, script), Lines(c.spool)) << c.body[0];
  }
}

TEST(StandinServerManager, ConnectsFromTheScriptAndSaysStatementProcessed) {
  StandinFixture server("ora804_needs_everything");
  // Server Manager gets no logon on its command line. It connects from the script before the spool
  // starts, so the connect message stays out of the spool.
  std::string spool =
      RunUtility(Flavor::ServerManager, kHome80, "",
                 {"spool off;", "connect internal/change_on_install@ORCL;", "spool svrORCL.log;",
                  "shutdown immediate;", "startup mount;", "alter database archivelog;",
                  "alter database open;", "ALTER SYSTEM SET JOB_QUEUE_PROCESSES=0;", "exit;"});
  // Server Manager writes "Statement processed." for each ALTER and no blank lines. Its banner has
  // wider columns than SQL*Plus 9.2.
  EXPECT_EQ(spool, Lines({"Database closed.", "Database dismounted.", "ORACLE instance shut down.",
                          "ORACLE instance started.",
                          "Total System Global Area                         12071016 bytes",
                          "Fixed Size                                          46136 bytes",
                          "Variable Size                                    11090992 bytes",
                          "Database Buffers                                   409600 bytes",
                          "Redo Buffers                                       524288 bytes",
                          "Database mounted.", "Statement processed.", "Statement processed.",
                          "ORA-02095: specified initialization parameter cannot be modified"}));
}

TEST(StandinLogOnInScripts, RefusedLogonsLeaveTheirError) {
  StandinFixture server("ora817_needs_everything");
  // The fault is stored in the saved state before the utility runs, so the script's CONNECT sees
  // it.
  server.Change(kHome81, [](standin::InstanceState& s) { s.faults["sysdba_refused"] = ""; });
  // No logon is given on the command line, and the spool starts before the CONNECT, so the refusal
  // and its two trailing blank lines are spooled.
  EXPECT_EQ(
      RunUtility(Flavor::SqlPlus, kHome81, "",
                 {"spool svrORCL.log;", "connect sys/change_on_install@ORCL as sysdba;", "exit;"}),
      Lines({"ERROR:", "ORA-01031: insufficient privileges", "", ""}));
}

TEST(StandinStartup, ReadsTheParameterFilesAsTheServerDoes) {
  struct Case {
    const char* scenario;
    const char* home;
    const char* spfileInUse;
  };
  const Case cases[] = {
      // 9.2 finds spfileORCL.ora by default, before init<SID>.ora.
      {"ora92_needs_everything", kHome92, "C:\\oracle\\ora92\\DATABASE\\spfileORCL.ora"},
      // init<SID>.ora with IFILE: the parameters come from the named file.
      {"ora817_ifile_needs_everything", kHome81, ""},
      {"ora817_prepared", kHome81, ""},
  };
  // Each scenario is only laid out and its state read; no utility runs. An empty spfileInUse means
  // the parameters came from init<SID>.ora.
  for (const Case& c : cases) {
    StandinFixture server(c.scenario);
    standin::InstanceState state = server.State(c.home);
    EXPECT_EQ(state.status, standin::Status::Open) << c.scenario;
    EXPECT_EQ(state.spfileInUse, c.spfileInUse) << c.scenario;
    EXPECT_EQ(state.ParameterValue("db_name"), "ORCL") << c.scenario;
  }
  // 9.2 with the default spfile gone: init<SID>.ora's SPFILE= names another.
  StandinFixture server("ora92_needs_everything");
  // Renaming the default spfile makes startup fall back to initORCL.ora. At 287 that file is
  // rewritten to hold nothing but SPFILE= naming the renamed file.
  std::filesystem::rename(standin::HostPath("C:\\oracle\\ora92\\DATABASE\\spfileORCL.ora"),
                          standin::HostPath("C:\\oracle\\ora92\\DATABASE\\other.ora"));
  standin::WriteLines("C:\\oracle\\ora92\\DATABASE\\initORCL.ora",
                      {"SPFILE='C:\\oracle\\ora92\\DATABASE\\other.ora'"});
  // The abort comes first, so STARTUP reads the parameter files again instead of hitting an
  // instance that is already running.
  std::string spool = RunUtility(Flavor::SqlPlus, kHome92, kSysdba,
                                 {"spool svrORCL.log;", "shutdown abort;", "startup;", "exit;"});
  EXPECT_NE(spool.find("Database opened.\r\n"), std::string::npos) << spool;
  EXPECT_EQ(server.State(kHome92).spfileInUse, "C:\\oracle\\ora92\\DATABASE\\other.ora");
  // An IFILE that is not there: the server's two lines.
  standin::WriteLines("C:\\oracle\\ora92\\DATABASE\\initORCL.ora", {"IFILE=C:\\nowhere.ora"});
  // With other.ora gone as well, no server parameter file used earlier in this test is left, and
  // startup depends on initORCL.ora with its IFILE.
  std::filesystem::remove(standin::HostPath("C:\\oracle\\ora92\\DATABASE\\other.ora"));
  // The abort still spools its message. The failed startup gives just the two lines, with no
  // banner and no blank line.
  EXPECT_EQ(
      RunUtility(Flavor::SqlPlus, kHome92, kSysdba,
                 {"spool svrORCL.log;", "shutdown abort;", "startup;", "exit;"}),
      Lines({"ORACLE instance shut down.", "ORA-01078: failure in processing system parameters",
             "LRM-00109: could not open parameter file 'C:\\nowhere.ora'"}));
}

TEST(StandinStartup, ControlFilesMustExistAndAgree) {
  StandinFixture server("ora817_needs_everything");
  const std::vector<std::string> restart = {"spool svrORCL.log;", "shutdown immediate;", "startup;",
                                            "exit;"};
  const std::string kRefused =
      "ORA-00205: error in identifying controlfile, check alert log for more info\r\n";
  // Only the text around the two version numbers is fixed. The spool is searched for each piece
  // instead of compared whole.
  const std::string kDisagree =
      "ORA-00214: controlfile 'C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL' version ";
  const std::string kDisagreeWith =
      " inconsistent with file 'C:\\oracle\\oradata\\ORCL\\CONTROL02.CTL' version ";
  // A copy taken while the database is open no longer agrees after a clean close.
  std::filesystem::copy_file(standin::HostPath("C:\\oracle\\oradata\\ORCL\\CONTROL03.CTL"),
                             server.Root() + "/copy.ctl");
  // A clean close while copy.ctl still holds the open-time copy. This run has no spool line.
  RunUtility(Flavor::SqlPlus, kHome81, kSysdba, {"shutdown immediate;", "exit;"});
  // Overwriting CONTROL02 with the stale copy makes it disagree with CONTROL01.
  std::filesystem::copy_file(server.Root() + "/copy.ctl",
                             standin::HostPath("C:\\oracle\\oradata\\ORCL\\CONTROL02.CTL"),
                             std::filesystem::copy_options::overwrite_existing);
  std::string spool =
      RunUtility(Flavor::SqlPlus, kHome81, kSysdba, {"spool svrORCL.log;", "startup;", "exit;"});
  EXPECT_NE(spool.find(kDisagree), std::string::npos) << spool;
  EXPECT_NE(spool.find(kDisagreeWith), std::string::npos) << spool;
  EXPECT_EQ(spool.find("Database mounted."), std::string::npos);
  // Started means the instance is up but was refused the mount.
  EXPECT_EQ(server.State(kHome81).status, standin::Status::Started);
  // Missing altogether.
  std::filesystem::remove(standin::HostPath("C:\\oracle\\oradata\\ORCL\\CONTROL02.CTL"));
  // Shutting down the unmounted instance gives ORA-01507 before the shutdown message. The
  // following startup then fails with ORA-00205 because CONTROL02 is missing.
  spool = RunUtility(Flavor::SqlPlus, kHome81, kSysdba, restart);
  EXPECT_NE(spool.find("ORA-01507: database not mounted\r\nORACLE instance shut down.\r\n"),
            std::string::npos)
      << spool;
  EXPECT_NE(spool.find(kRefused), std::string::npos) << spool;
  // A copy made after a clean shutdown agrees.
  RunUtility(Flavor::SqlPlus, kHome81, kSysdba, {"shutdown immediate;", "exit;"});
  // Without overwrite_existing, this copy relies on CONTROL02 having been removed at 327.
  std::filesystem::copy_file(standin::HostPath("C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL"),
                             standin::HostPath("C:\\oracle\\oradata\\ORCL\\CONTROL02.CTL"));
  spool =
      RunUtility(Flavor::SqlPlus, kHome81, kSysdba, {"spool svrORCL.log;", "startup;", "exit;"});
  EXPECT_NE(spool.find("Database opened.\r\n"), std::string::npos) << spool;
}

TEST(StandinStatements, AddLogfileMemberCreatesTheFile) {
  StandinFixture server("ora92_needs_everything");
  // Makes C:\BACKUP exist. C:\NOFOLDER is never created, so the third statement fails with OS
  // error 3.
  std::filesystem::create_directories(server.Root() + "/c/BACKUP");
  // The first statement adds the file to group 2. The second adds the same file to group 3 and
  // must be refused. The third names a folder that does not exist.
  std::string spool = RunUtility(
      Flavor::SqlPlus, kHome92, kSysdba,
      {"spool svrORCL.log;",
       "alter database add logfile member 'C:\\BACKUP\\REDO02.LOG' to group 2;",
       "alter database add logfile member 'C:\\BACKUP\\REDO02.LOG' to group 3;",
       "alter database add logfile member 'C:\\NOFOLDER\\REDO09.LOG' to group 1;", "exit;"});
  EXPECT_EQ(spool,
            Lines({"", "Database altered.", "",
                   "alter database add logfile member 'C:\\BACKUP\\REDO02.LOG' to group 3", "*",
                   "ERROR at line 1:",
                   "ORA-01577: cannot add log file 'C:\\BACKUP\\REDO02.LOG' - file already part "
                   "of database",
                   "", "alter database add logfile member 'C:\\NOFOLDER\\REDO09.LOG' to group 1",
                   "*", "ERROR at line 1:",
                   "ORA-00301: error in adding log file 'C:\\NOFOLDER\\REDO09.LOG' - file "
                   "cannot be created",
                   "ORA-27040: file create error, unable to create file",
                   "OSD-04002: unable to open file",
                   "O/S-Error: (OS 3) The system cannot find the path specified.", ""}));
  EXPECT_TRUE(standin::FileExists("C:\\BACKUP\\REDO02.LOG"));
  // Index 1 holds group 2 here, and the new member is appended after the existing ones.
  EXPECT_EQ(server.State(kHome92).groups[1].members.back(), "C:\\BACKUP\\REDO02.LOG");
}

// A member file that is there already: taken over only with REUSE, else the
// release's refusal; REUSE of a file not there yet creates it.
TEST(StandinStatements, AddLogfileMemberReusesAnExistingFileOnlyWhenAsked) {
  struct Case {
    const char* scenario;
    const char* home;
    const char* reuse;                 // "" or " reuse"
    std::vector<std::string> refusal;  // empty: the member is added
  };
  // The two releases refuse with the same lines except ORA-27038.
  const Case cases[] = {
      {"ora92_needs_everything",
       kHome92,
       "",
       {"ORA-00301: error in adding log file 'C:\\BACKUP\\OLD.LOG' - file cannot be created",
        "ORA-27038: created file already exists",
        "OSD-04010: <create> option specified, file already exists"}},
      {"ora817_needs_everything",
       kHome81,
       "",
       {"ORA-00301: error in adding log file 'C:\\BACKUP\\OLD.LOG' - file cannot be created",
        "ORA-27038: skgfrcre: file exists",
        "OSD-04010: <create> option specified, file already exists"}},
      {"ora92_needs_everything", kHome92, " reuse", {}},
      {"ora817_needs_everything", kHome81, " REUSE", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scenario) + c.reuse);
    // Each case gets a fresh fixture, so members added by an earlier case cannot leak into it.
    StandinFixture server(c.scenario);
    std::filesystem::create_directories(server.Root() + "/c/BACKUP");
    // Known content, so the test can tell whether the file was taken over or left alone.
    testing_support::WriteBytes(server.Root() + "/c/BACKUP/OLD.LOG", "an old file\r\n");
    // NEW.LOG always carries REUSE but does not exist yet, so it shows that REUSE also creates.
    // For the " reuse" case the statement reads "... 'C:\BACKUP\OLD.LOG' reuse,
    // 'C:\BACKUP\NEW.LOG' reuse to group 2".
    const std::string statement =
        std::string("alter database add logfile member 'C:\\BACKUP\\OLD.LOG'") + c.reuse +
        ", 'C:\\BACKUP\\NEW.LOG' reuse to group 2";
    std::string spool = RunUtility(Flavor::SqlPlus, c.home, kSysdba,
                                   {"spool svrORCL.log;", statement + ";", "exit;"});
    standin::InstanceState state = server.State(c.home);
    if (c.refusal.empty()) {
      EXPECT_EQ(spool, Lines({"", "Database altered.", ""}));
      // Both new members follow group 2's original member, in the order the statement lists them.
      EXPECT_EQ(state.groups[1].members,
                (std::vector<std::string>{state.groups[1].members.front(), "C:\\BACKUP\\OLD.LOG",
                                          "C:\\BACKUP\\NEW.LOG"}));
      EXPECT_EQ(ReadBytes(server.Root() + "/c/BACKUP/OLD.LOG"),
                "STANDIN REDO LOG MEMBER GROUP 2\r\n")
          << "taken over";
      EXPECT_TRUE(standin::FileExists("C:\\BACKUP\\NEW.LOG"));
    } else {
      // A refusal echoes the whole statement with the asterisk line before the error lines.
      std::vector<std::string> expected = {statement, "*", "ERROR at line 1:"};
      expected.insert(expected.end(), c.refusal.begin(), c.refusal.end());
      expected.push_back("");
      EXPECT_EQ(spool, Lines(expected));
      // Nothing is added, not even NEW.LOG, although only OLD.LOG was at fault.
      EXPECT_EQ(state.groups[1].members.size(), 1u);
      EXPECT_EQ(ReadBytes(server.Root() + "/c/BACKUP/OLD.LOG"), "an old file\r\n");
    }
  }
}

TEST(StandinStatements, PfileAndSpfileRoundTrip) {
  StandinFixture server("ora92_needs_everything");
  // The pfile can be written from the open instance. Creating the spfile the instance is using is
  // refused with ORA-32002.
  std::string spool = RunUtility(Flavor::SqlPlus, kHome92, kSysdba,
                                 {"spool svrORCL.log;", "create pfile='c:\\pfile.ora' from spfile;",
                                  "create spfile from pfile='c:\\pfile.ora';", "exit;"});
  EXPECT_EQ(spool,
            Lines({"", "File created.", "", "create spfile from pfile='c:\\pfile.ora'", "*",
                   "ERROR at line 1:",
                   "ORA-32002: cannot create SPFILE already being used by the instance", ""}));
  std::vector<std::string> pfile;
  ASSERT_TRUE(standin::ReadLines("c:\\pfile.ora", pfile));
  // The pfile carries the control files in the "*.name=value" form, all three on one line.
  EXPECT_NE(std::find(pfile.begin(), pfile.end(),
                      "*.control_files='C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL','C:\\oracle\\"
                      "oradata\\ORCL\\CONTROL02.CTL','C:\\oracle\\oradata\\ORCL\\CONTROL03.CTL'"),
            pfile.end());
  // The product's edit, then the server builds its file from it and starts from it.
  pfile.push_back("*.log_archive_start = true");
  // The destination is a quoted LOCATION clause. Its folder is made at 443 so the archive
  // destination exists.
  pfile.push_back("*.log_archive_dest_1 = 'LOCATION=\"C:\\BACKUP\\ArchLog\"'");
  standin::WriteLines("c:\\pfile.ora", pfile);
  std::filesystem::create_directories(server.Root() + "/c/BACKUP/ArchLog");
  // The shutdown first frees the spfile, so CREATE SPFILE succeeds this time and STARTUP OPEN
  // reads the new file.
  spool = RunUtility(
      Flavor::SqlPlus, kHome92, kSysdba,
      {"spool svrORCL.log;", "shutdown immediate;", "create spfile from pfile='c:\\pfile.ora';",
       "startup open;", "archive log list;", "exit;"});
  EXPECT_NE(spool.find("\r\nFile created.\r\n"), std::string::npos) << spool;
  // The archive settings shown come from the edited pfile, which proves the new spfile was read.
  EXPECT_NE(spool.find("Automatic archival             Enabled\r\n"
                       "Archive destination            C:\\BACKUP\\ArchLog\r\n"),
            std::string::npos)
      << spool;
  // A server parameter file the server may not write: the old one stays.
  const std::string before = ReadBytes(server.Root() + "/c/oracle/ora92/DATABASE/spfileORCL.ora");
  // This fault makes the server's write of the spfile fail.
  server.Change(kHome92, [](standin::InstanceState& s) { s.faults["spfile_write_fails"] = ""; });
  // The shutdown keeps ORA-32002 from hiding the write failure.
  spool = RunUtility(Flavor::SqlPlus, kHome92, kSysdba,
                     {"spool svrORCL.log;", "shutdown immediate;",
                      "create spfile from pfile='c:\\pfile.ora';", "exit;"});
  EXPECT_NE(spool.find("ORA-27040: file create error, unable to create file\r\n"
                       "OSD-04002: unable to open file\r\n"
                       "O/S-Error: (OS 5) Access is denied.\r\n"),
            std::string::npos)
      << spool;
  EXPECT_EQ(spool.find("File created."), std::string::npos);
  // A failed CREATE SPFILE leaves the old file's bytes as they were.
  EXPECT_EQ(ReadBytes(server.Root() + "/c/oracle/ora92/DATABASE/spfileORCL.ora"), before);
  // 8.x has no server parameter file.
  StandinFixture old("ora817_needs_everything");
  // The second fixture lays out the 8.1.7 scenario under its own fresh root, and this run uses
  // that layout.
  EXPECT_EQ(RunUtility(Flavor::SqlPlus, kHome81, kSysdba,
                       {"spool svrORCL.log;", "create pfile='c:\\p.ora' from spfile;", "exit;"}),
            Lines({"create pfile='c:\\p.ora' from spfile", "*",
                   "ERROR at line 1:", "ORA-00901: invalid CREATE command", ""}));
}

TEST(StandinState, TwoProcessesChangingAtOnceLoseNoUpdate) {
  StandinFixture server("ora92_needs_everything");
  const int kSwitches = 200;
  // The baseline, read before any child starts.
  std::int64_t before = server.State(kHome92).logSequence;
  pid_t children[2];
  for (pid_t& child : children) {
    child = fork();
    ASSERT_GE(child, 0);
    // The child's branch ends with _exit. That skips destructors and atexit handlers, so the child
    // never tears down the fixture or its temporary directory, which the parent still uses.
    if (child == 0) {
      int failures = 0;
      for (int i = 0; i < kSwitches; ++i) {
        standin::Feedback feedback;
        bool recognised = false;
        std::string error;
        // Each switch reads, changes and saves the state inside one WithState call. The two
        // processes' calls may interleave at any point.
        bool ok = standin::WithState(
            kHome92, "ORCL",
            [&](standin::InstanceState& s) {
              return standin::RunStatement(s, "alter system switch logfile", feedback, recognised)
                  .Ok();
            },
            error);
        // Counts the calls that report failure, from WithState or from the statement.
        failures += ok ? 0 : 1;
      }
      // The exit status is the only way the child reports back: 0 means every switch succeeded.
      _exit(failures == 0 ? 0 : 1);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A nonzero status or an abnormal end of either child fails the test.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // The test expects each successful switch to add one to the log sequence. Two children times 200
  // switches gives exactly 400 more than the baseline, and any lost update would give fewer.
  EXPECT_EQ(server.State(kHome92).logSequence, before + 2 * kSwitches);
}

TEST(StandinSpool, EachCommandSpoolsTheUtilitysMessages) {
  struct Case {
    const char* logon;  // on the command line; "" for none
    std::vector<std::string> body;
    std::vector<std::string> spool;
  };
  const std::vector<std::string> kClosed = {"Database closed.", "Database dismounted.",
                                            "ORACLE instance shut down."};
  // An empty logon means the script's CONNECT opens the only session. With kSysdba, the script
  // runs after the command-line logon.
  const Case cases[] = {
      {"", {"connect sys/change_on_install@ORCL as sysdba;"}, {"Connected."}},
      {kSysdba,
       {"shutdown abort;", "connect sys/change_on_install@ORCL as sysdba;"},
       {"ORACLE instance shut down.", "Connected to an idle instance."}},
      // A failed CONNECT ends the session it was to replace.
      {kSysdba,
       {"connect sys/wrong@ORCL as sysdba;", "shutdown abort;"},
       {"ERROR:", "ORA-01017: invalid username/password; logon denied", "", "",
        "Warning: You are no longer connected to ORACLE.", "SP2-0640: Not connected"}},
      // 9.2: SYS only with its privilege (dictionary access: StandinReleaseRules).
      {"",
       {"connect sys/change_on_install@ORCL;", "shutdown immediate;"},
       {"ERROR:", "ORA-28009: connection to sys should be as sysdba or sysoper", "", "",
        "SP2-0640: Not connected"}},
      {kSysdba,
       {"shutdown immediate;", "startup;"},
       Concat({kClosed, kStarted92, {"Database mounted.", "Database opened."}})},
      {kSysdba,
       {"shutdown immediate;", "startup mount;", "alter system switch logfile;"},
       Concat({kClosed,
               kStarted92,
               {"Database mounted.", "alter system switch logfile", "*",
                "ERROR at line 1:", "ORA-01109: database not open", ""}})},
      {kSysdba,
       {"shutdown immediate;", "startup nomount;", "alter database open;"},
       Concat({kClosed,
               kStarted92,
               {"alter database open", "*", "ERROR at line 1:", "ORA-01507: database not mounted",
                ""}})},
      {kSysdba,
       {"alter system switch logfile;", "ALTER SYSTEM SET JOB_QUEUE_PROCESSES=0;"},
       {"", "System altered.", "", "", "System altered.", ""}},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh fixture, so every case starts from the scenario's open instance.
    StandinFixture server("ora92_needs_everything");
    std::vector<std::string> script = {"spool off;", "spool svrORCL.log;"};
    script.insert(script.end(), c.body.begin(), c.body.end());
    script.push_back("exit;");
    // The first statement of the body names the failing case.
    EXPECT_EQ(RunUtility(Flavor::SqlPlus, kHome92, c.logon, script), Lines(c.spool))
        << c.body.front();
  }
}

TEST(StandinCharacterSet, OnlyAStrictSupersetIsAccepted) {
  struct Case {
    const char* from;
    const char* to;
    bool accepted;
  };
  const Case cases[] = {
      {"US7ASCII", "CL8MSWIN1251", true},
      {"US7ASCII", "WE8ISO8859P1", true},
      {"UTF8", "AL32UTF8", true},
      // Not strict supersets: characters of the old set would change meaning.
      {"WE8ISO8859P1", "CL8MSWIN1251", false},
      {"CL8MSWIN1251", "US7ASCII", false},
      {"AL32UTF8", "UTF8", false},
      {"CL8ISO8859P5", "CL8MSWIN1251", false},
  };
  for (const Case& c : cases) {
    // The state is built in memory with no fixture. It is open and restricted, so the only check
    // that can refuse is the superset rule.
    standin::InstanceState state;
    state.sid = "ORCL";
    state.status = standin::Status::Open;
    state.restricted = true;
    state.characterSet = c.from;
    standin::Feedback feedback = standin::Feedback::None;
    bool recognised = false;
    standin::Outcome outcome = standin::RunStatement(
        state, std::string("ALTER DATABASE CHARACTER SET ") + c.to, feedback, recognised);
    // Every case uses a statement RunStatement must recognise, whether it accepts it or not.
    EXPECT_TRUE(recognised);
    std::string what = std::string(c.from) + " -> " + c.to;
    if (c.accepted) {
      EXPECT_TRUE(outcome.Ok()) << what;
      EXPECT_EQ(feedback, standin::Feedback::DatabaseAltered) << what;
      EXPECT_EQ(state.characterSet, c.to) << what;
    } else {
      // A refusal gives exactly this one message and leaves characterSet as it was.
      EXPECT_EQ(outcome.Errors(),
                std::vector<std::string>{
                    "ORA-12712: new character set must be a superset of old character set"})
          << what;
      EXPECT_EQ(state.characterSet, c.from) << what;
    }
  }
}

// The product's conversion script (restart in restricted mode, change the set,
// restart) on each shipped server that needs it.
TEST(StandinCharacterSet, ConversionScriptOnTheShippedScenarios) {
  struct Case {
    const char* scenario;
    const char* home;
    Flavor flavor;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"ora92_needs_everything", kHome92, Flavor::SqlPlus, "US7ASCII", "CL8MSWIN1251"},
      {"ora817_needs_everything", kHome81, Flavor::SqlPlus, "US7ASCII", "CL8MSWIN1251"},
      {"ora817_ifile_needs_everything", kHome81, Flavor::SqlPlus, "US7ASCII", "CL8MSWIN1251"},
      {"ora804_needs_everything", kHome80, Flavor::ServerManager, "US7ASCII", "CL8MSWIN1251"},
      {"ora92_we8iso_refused", kHome92, Flavor::SqlPlus, "WE8ISO8859P1", "WE8ISO8859P1"},
  };
  // SQL*Plus and Server Manager both run this same body. Only the opening connect and the logon
  // differ, as in SpoolOf.
  const std::vector<std::string> kBody = {"spool svrORCL.log;",
                                          "SHUTDOWN IMMEDIATE;",
                                          "STARTUP MOUNT;",
                                          "ALTER SYSTEM ENABLE RESTRICTED SESSION;",
                                          "ALTER SYSTEM SET JOB_QUEUE_PROCESSES=0;",
                                          "ALTER DATABASE OPEN;",
                                          "ALTER DATABASE CHARACTER SET CL8MSWIN1251;",
                                          "SHUTDOWN IMMEDIATE;",
                                          "STARTUP OPEN;",
                                          "alter system switch logfile;",
                                          "exit;"};
  const std::string kRefused =
      "ORA-12712: new character set must be a superset of old character set";
  for (const Case& c : cases) {
    StandinFixture server(c.scenario);
    EXPECT_EQ(server.State(c.home).characterSet, c.before) << c.scenario;
    std::vector<std::string> script = {"spool off;"};
    std::string logon = kSysdba;
    // Server Manager connects in the script and gets no command-line logon.
    if (c.flavor == Flavor::ServerManager) {
      script.push_back("connect internal/change_on_install@ORCL;");
      logon.clear();
    }
    script.insert(script.end(), kBody.begin(), kBody.end());
    std::string spool = RunUtility(c.flavor, c.home, logon, script);
    standin::InstanceState state = server.State(c.home);
    EXPECT_EQ(state.characterSet, c.after) << c.scenario << "\n" << spool;
    EXPECT_EQ(state.status, standin::Status::Open) << c.scenario;
    // The refusal is expected exactly when the set stays off CL8MSWIN1251, which in these cases is
    // only ora92_we8iso_refused.
    EXPECT_EQ(spool.find(kRefused) != std::string::npos, std::string(c.after) != "CL8MSWIN1251")
        << c.scenario << "\n"
        << spool;
  }
  // The refusal as SQL*Plus 9.2 spools the whole script.
  StandinFixture server("ora92_we8iso_refused");
  std::vector<std::string> script = {"spool off;"};
  script.insert(script.end(), kBody.begin(), kBody.end());
  const std::vector<std::string> kClosed = {"Database closed.", "Database dismounted.",
                                            "ORACLE instance shut down."};
  // After the refusal, the script goes on: the instance restarts and opens, and the final switch
  // succeeds.
  EXPECT_EQ(
      RunUtility(Flavor::SqlPlus, kHome92, kSysdba, script),
      Lines(Concat({kClosed,
                    kStarted92,
                    {"Database mounted.", "", "System altered.", "", "", "System altered.", "", "",
                     "Database altered.", "", "ALTER DATABASE CHARACTER SET CL8MSWIN1251", "*",
                     "ERROR at line 1:", kRefused, ""},
                    kClosed,
                    kStarted92,
                    {"Database mounted.", "Database opened.", "", "System altered.", ""}})));
}

}  // namespace
