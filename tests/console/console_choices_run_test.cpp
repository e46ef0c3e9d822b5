// What keldprepc settles on before anything runs, from start-up on: the
// instance and alias exact or refused (exit 2, no logon, no utility), a
// backup directory that takes a file, the line that names the choice; the
// restart of the services only for services there are; the password in each
// form a file or a pipe may hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "console_run_fixture.h"
#include "platform/fake/fake_database.h"
#include "platform/fake/fake_processes.h"
#include "platform/fake/fake_services.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ConsoleRunTest;
using testing_support::WriteBytes;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A tnsnames.ora entry with CRLF line ends, on host myhost port 1521, whose alias and SERVICE_NAME
// are both the given name.
std::string Alias(const std::string& name) {
  return name +
         " =\r\n  (DESCRIPTION =\r\n    (ADDRESS_LIST =\r\n"
         "      (ADDRESS = (PROTOCOL = TCP)(HOST = myhost)(PORT = 1521))\r\n    )\r\n"
         "    (CONNECT_DATA =\r\n      (SERVICE_NAME = " +
         name + ")\r\n    )\r\n  )\r\n";
}

// Two instances, TEST and TEST2; TEST2's alias follows TEST's, so a match by
// part of the name would take it for TEST. The alias LOWER names TEST2 in
// lower case, as the service's name never is.
class ConsoleChoicesRunTest : public ConsoleRunTest {
 protected:
  ConsoleChoicesRunTest() {
    std::string lower = Alias("LOWER");
    // 20 is the length of SERVICE_NAME = LOWER: 15 characters of key, spaces and equals sign, plus
    // 5 of the name. Only the service name becomes test2, and the alias stays LOWER.
    lower.replace(lower.find("SERVICE_NAME = LOWER"), 20, "SERVICE_NAME = test2");
    // The file goes under the 8.1 home's network/ADMIN folder on the fake C drive.
    WriteBytes(DriveC("oracle/ora81/network/ADMIN/tnsnames.ora"),
               Alias("TEST") + Alias("TEST2") + lower);
    // Both instance services and the 8.1 listener run, so start-up finds TEST and TEST2 as
    // instances.
    platform::fake::Services().running = {"OracleServiceTEST", "OracleServiceTEST2",
                                          "OracleOraHome81TNSListener"};
  }

  // The alias each logon used, in the order the fake database recorded them.
  std::vector<std::string> LogonServers() const {
    std::vector<std::string> servers;
    for (const platform::fake::FakeLogon& logon : platform::fake::Database().logons) {
      servers.push_back(logon.server);
    }
    return servers;
  }
};

TEST_F(ConsoleChoicesRunTest, TheNamedInstanceIsTakenWholeWithItsOwnAlias) {
  struct Case {
    std::vector<std::string> arguments;
    const char* settled;
    const char* server;
  };
  // The settled line writes the alias as tnsnames.ora writes it and the instance as its service
  // names it. So --connect Lower finds LOWER, whose service name test2 settles on TEST2. The logon
  // goes to the alias, not to the instance name.
  const Case cases[] = {
      {{"--sid", "test"},
       "[settled] instance TEST, alias TEST, release 8.1.X, backup directory "
       "C:\\BACKUP\n",
       "TEST"},
      {{"--connect", "test2"},
       "[settled] instance TEST2, alias TEST2, release 8.1.X, backup "
       "directory C:\\BACKUP\n",
       "TEST2"},
      {{"--connect", "Lower"},
       "[settled] instance TEST2, alias LOWER, release 8.1.X, backup "
       "directory C:\\BACKUP\n",
       "LOWER"},
      {{"--SID", "Test2", "--Connect", "TEST2"},
       "[settled] instance TEST2, alias TEST2, release "
       "8.1.X, backup directory C:\\BACKUP\n",
       "TEST2"},
  };
  for (const Case& c : cases) {
    // Output and recorded logons are cleared so each case is judged on its own run alone.
    out.Clear();
    platform::fake::Database().logons.clear();
    std::vector<std::string> arguments = c.arguments;
    // --check keeps each case to a run that only looks; that run's first line contains Checking
    // only.
    arguments.push_back("--check");
    Run(arguments);
    EXPECT_TRUE(Has(out.Text(), c.settled)) << out.Text();
    // The line comes before the run's first line.
    EXPECT_LT(out.Text().find(c.settled), out.Text().find("Checking only")) << out.Text();
    // ASSERT because front() on an empty list would be undefined.
    ASSERT_FALSE(platform::fake::Database().logons.empty()) << c.settled;
    EXPECT_EQ(LogonServers().front(), c.server);
  }
}

TEST_F(ConsoleChoicesRunTest, WhatDoesNotFitIsRefusedBeforeAnythingRuns) {
  // A plain file in C:\BACKUP lets one case point the backup directory at a file instead of a
  // folder.
  WriteBytes(DriveC("BACKUP/file.txt"), "not a folder");
  const std::string aliases =
      "aliases of this computer found: TEST (instance TEST), TEST2 (instance TEST2), LOWER "
      "(instance test2)";
  struct Case {
    std::vector<std::string> arguments;
    std::string refusal;
  };
  // Alias and instance refusals both list what start-up found, with LOWER's instance in the lower
  // case of its entry. C:\BACKUPP names nothing at all, and --check does not lift the folder rule.
  const Case cases[] = {
      {{"--sid", "TEST2", "--connect", "TEST", "--backup-dir", "C:\\BACKUP"},
       "--connect TEST is an alias of instance TEST, not of --sid TEST2; " + aliases},
      {{"--sid", "TES", "--backup-dir", "C:\\BACKUP"},
       "--sid TES is none of the instances start-up found running; instances found: TEST, TEST2"},
      {{"--connect", "TEST.WORLD", "--backup-dir", "C:\\BACKUP"},
       "--connect TEST.WORLD is none of the tnsnames.ora aliases of this computer; " + aliases},
      {{"--sid", "TEST", "--backup-dir", "C:\\BACKUPP"},
       "--backup-dir C:\\BACKUPP is not an existing folder in which a file can be made"},
      {{"--sid", "TEST", "--backup-dir", "C:\\BACKUP\\file.txt"},
       "--backup-dir C:\\BACKUP\\file.txt is not an existing folder in which a file can be made"},
      {{"--sid", "TEST", "--backup-dir", "C:\\BACKUPP", "--check"},
       "--backup-dir C:\\BACKUPP is not an existing folder in which a file can be made"},
  };
  for (const Case& c : cases) {
    out.Clear();
    err.Clear();
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("--json");
    // The password is offered on standard input, so a refusal cannot come from a missing password.
    // Exit 2 is the bad-argument code.
    EXPECT_EQ(RunAs(arguments, model.password + "\n"), 2) << c.refusal;
    EXPECT_TRUE(Has(err.Text(), "keldprepc: " + c.refusal + "\n")) << err.Text();
    // No logon, no script, no settled line and no JSON summary: the refusal comes before each of
    // them.
    EXPECT_TRUE(platform::fake::Database().logons.empty()) << c.refusal;
    EXPECT_TRUE(scripts.empty()) << c.refusal;
    EXPECT_FALSE(Has(out.Text(), "[settled]")) << c.refusal;
    EXPECT_FALSE(Has(out.Text(), "{\"outcome\"")) << c.refusal;
  }
  // Refusing C:\BACKUPP must not create that folder as a side effect.
  EXPECT_FALSE(fs::exists(DriveC("BACKUPP")));
}

// --restart-services on an 8.1 home with ORCL and its listener running.
class ConsoleRestartRunTest : public ConsoleRunTest {
 protected:
  // A restart needs no password, so standard input is empty.
  int Restart(const std::string& sid) {
    return RunAs({"--restart-services", "--sid", sid, "--release", "8.1", "--json"}, "");
  }
  // Counts how often the restart batch was started through the fake processes.
  int BatchStarts() const {
    const auto& calls = platform::fake::Processes().calls;
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const auto& call) {
      return call.what == "start" && call.commandLine == "c:\\soORCL.bat";
    }));
  }
};

// A lower-case sid finds ORCL. One batch start restarts the services, the server counts as
// changed, and no database logon is made.
TEST_F(ConsoleRestartRunTest, ALowerCaseSidRestartsThatInstancesServices) {
  EXPECT_EQ(Restart("orcl"), 0) << out.Text() << err.Text();
  EXPECT_EQ(BatchStarts(), 1);
  EXPECT_TRUE(Has(Summary(),
                  "{\"outcome\":\"services restarted\",\"exitCode\":0,\"mode\":"
                  "\"restart-services\",\"serverChanged\":true,"))
      << Summary();
  EXPECT_TRUE(Has(Summary(), "\"instance\":\"ORCL\"")) << Summary();
  EXPECT_TRUE(platform::fake::Database().logons.empty());
}

TEST_F(ConsoleRestartRunTest, AServiceNotRunningAfterwardsExitsFour) {
  // Once the batch has run, the listener is made to look stopped, as if it had not come back.
  onScript = [](const std::string& kind) {
    if (kind == "restart batch") {
      platform::fake::Services().running = {"OracleServiceORCL"};
      platform::fake::Services().stopped = {"OracleOraHome81TNSListener"};
    }
  };
  // Exit 4 because the restart has already changed the server when the stopped listener is found.
  EXPECT_EQ(Restart("ORCL"), 4) << out.Text() << err.Text();
  EXPECT_EQ(BatchStarts(), 1);
  EXPECT_TRUE(Has(Summary(),
                  "\"lastError\":\"The service OracleOraHome81TNSListener is not "
                  "running after the restart.\""))
      << Summary();
}

// The run ends with exit 1 before starting a batch, and the reason lists the Oracle services it
// found. The batch file is neither written nor named in the summary.
TEST_F(ConsoleRestartRunTest, NoServiceToRestartRunsNothingAndLeavesNoBatch) {
  platform::fake::Services().running = {"OracleServiceORCL"};
  EXPECT_EQ(Restart("ORCL"), 1) << out.Text() << err.Text();
  EXPECT_EQ(BatchStarts(), 0);
  const std::string reason =
      "No running service of instance ORCL and no running listener was found: nothing was "
      "restarted. Oracle services found: OracleServiceORCL";
  EXPECT_TRUE(Has(err.Text(), "ERROR! " + reason + "\n")) << err.Text();
  EXPECT_TRUE(Has(Summary(), "\"lastError\":\"" + reason + "\"")) << Summary();
  EXPECT_TRUE(Has(Summary(), "\"serverChanged\":false")) << Summary();
  EXPECT_FALSE(fs::exists(DriveC("soORCL.bat")));
  EXPECT_FALSE(Has(Summary(), "soORCL.bat")) << Summary();
}

// ORCL2 is not among the running instances, so the restart is refused with exit 2 and no batch is
// started.
TEST_F(ConsoleRestartRunTest, AnUnknownSidIsABadArgument) {
  EXPECT_EQ(Restart("ORCL2"), 2);
  EXPECT_TRUE(Has(err.Text(),
                  "keldprepc: --sid ORCL2 is none of the instances start-up found "
                  "running; instances found: ORCL\n"))
      << err.Text();
  EXPECT_EQ(BatchStarts(), 0);
}

// The password as each source may hold it; the logon gets it exactly, and
// standard input is read no further than its first line.
TEST_F(ConsoleRunTest, EachFormOfThePasswordReachesTheLogon) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string bytes;
    bool file;
    std::size_t firstLine;  // bytes of a pipe's first line, its line end included
  };
  // The UTF-16 pipe's first line is the 2-byte mark, 17 characters of 2 bytes each, and CR LF at 2
  // bytes each: 2 + 34 + 4 = 40 bytes, and the x after it must stay unread. The plain pipe's first
  // line is 17 characters, 2 blanks and CR LF: 21 bytes. Marks and trailing blanks and tabs never
  // reach the password.
  const Case cases[] = {
      {"a pipe in UTF-16 (PowerShell)",
       "\xFF\xFE"s + "c\0h\0a\0n\0g\0e\0_\0o\0n\0_\0i\0n\0s\0t\0a\0l\0l\0\r\0\n\0x\0"s, false,
       2 + 2 * 17 + 4},
      {"a file in UTF-8 with its mark and trailing blanks",
       "\xEF\xBB\xBF"s + "change_on_install \t\r\nnext\r\n", true, 0},
      {"a pipe with trailing blanks", "change_on_install  \r\nnext\r\n", false, 17 + 2 + 2},
  };
  for (const Case& c : cases) {
    out.Clear();
    err.Clear();
    platform::fake::Database().logons.clear();
    // The file lives in the test's own folder and is removed at the end of each case, so a file
    // case leaves nothing for a pipe case.
    const fs::path file = dir.Path() / "password.txt";
    std::vector<std::string> arguments = {"--check", "--backup-dir", "C:\\BACKUP"};
    std::string input;
    if (c.file) {
      WriteBytes(file, c.bytes);
      arguments.insert(arguments.end(), {"--password-file", file.string()});
    } else {
      input = c.bytes;
    }
    // StringIn counts the bytes the program takes; only the pipe cases check that count.
    console::StringIn in(input);
    EXPECT_EQ(RunConsoleProgram(arguments, in, out, err), 0) << c.what << err.Text();
    ASSERT_FALSE(platform::fake::Database().logons.empty()) << c.what;
    // The logon must get exactly the 17 characters, with no mark, blanks or line end.
    EXPECT_EQ(platform::fake::Database().logons.front().password, "change_on_install") << c.what;
    if (!c.file) {
      EXPECT_EQ(in.Taken(), c.firstLine) << c.what;
    }
    fs::remove(file);
  }
}

// An unreadable password file ends the run with exit 2 before any logon, and the message names the
// file as it was given.
TEST_F(ConsoleRunTest, APasswordFileThatCannotBeReadIsNamed) {
  const std::string missing = (dir.Path() / "no-such-password.txt").string();
  EXPECT_EQ(RunAs({"--backup-dir", "C:\\BACKUP", "--password-file", missing}, ""), 2);
  EXPECT_TRUE(Has(err.Text(), "keldprepc: cannot read the password file " + missing + "\n"))
      << err.Text();
  EXPECT_TRUE(platform::fake::Database().logons.empty());
}

}  // namespace
