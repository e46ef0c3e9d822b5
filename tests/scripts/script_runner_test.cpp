// The script family over the fake process starts: the exact script each
// operation writes, the journal frame around it, the process start and wait,
// the results -1 and -2, which script is deleted when, the password kept out
// of the journal, and the spool of an earlier run never read as this run's.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "paramfile/parameter_file_conversion.h"
#include "platform/fake/scripted_view.h"
#include "procedure/run_report.h"
#include "script_fixture.h"
#include "scripts/character_set.h"
#include "scripts/script_runner.h"
#include "scripts/shutdown_startup.h"

namespace {

using platform::fake::BoxKind;
using platform::fake::Processes;
using platform::fake::View;
using testing_support::Lines;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

const std::string kConnect804 = "connect internal/secret@ORCL;\r\n";

struct Operation {
  const char* name;
  std::function<int()> run;
  // Script body on disk (CR LF), without the frame.
  std::string body;
  std::string body9;  // where 9.x differs; empty when it does not
  std::string startFailureSuffix;
  std::string createFailureText;
  bool scriptKept;  // still on disk after a run that returned 0 (8.1.x, 9.x)
};

const std::string kCannotCreate =
    "It's impossible to create file c:\\sORCL.sql.  Processing is not possible!";

std::vector<Operation> Operations() {
  const std::string charsetHead =
      "SHUTDOWN IMMEDIATE;\r\nSTARTUP MOUNT;\r\nALTER SYSTEM ENABLE RESTRICTED SESSION;\r\n";
  const std::string charsetTail =
      "ALTER DATABASE OPEN;\r\nALTER DATABASE CHARACTER SET CL8MSWIN1251;\r\n"
      "SHUTDOWN IMMEDIATE;\r\nSTARTUP OPEN;\r\nalter system switch logfile;\r\n";
  return {
      {"shutdown immediate", [] { return ShutdownDatabase("immediate"); },
       "shutdown immediate;\r\n", "", "  to shutdown database!", kCannotCreate, true},
      {"shutdown transactional", [] { return ShutdownDatabase("transactional"); },
       "shutdown transactional;\r\n", "", "  to shutdown database!", kCannotCreate, true},
      {"startup open", [] { return StartupDatabase("open"); }, "startup open;\r\n", "",
       " to startup and open database!", kCannotCreate, false},
      {"startup archivelog", [] { return StartupDatabase("archivelog"); },
       "startup mount;\r\nalter database archivelog;\r\nalter database open;\r\n"
       "archive log list;\r\n",
       "", " to startup and open database!", kCannotCreate, false},
      {"character set", [] { return ChangeCharacterSet(); },
       charsetHead + "ALTER SYSTEM SET JOB_QUEUE_PROCESSES=0;\r\n" + charsetTail,
       charsetHead + "ALTER SYSTEM SET JOB_QUEUE_PROCESSES=0 SCOPE=MEMORY;\r\n" + charsetTail,
       " to startup and open database!", "It's impossible to create file c:\\sORCL.sql", false},
      {"pfile from spfile", [] { return ConvertParameterFile(0, ""); },
       "create pfile='c:\\pfile.ora' from spfile;\r\n", "", " to shutdown database!", kCannotCreate,
       false},
      {"spfile from pfile", [] { return ConvertParameterFile(1, "D:\\Bob's tools\\p.ora"); },
       "create spfile from pfile='D:\\Bob''s tools\\p.ora';\r\n", "", " to shutdown database!",
       kCannotCreate, false},
  };
}

class ScriptRunnerTest : public testing_support::FakeUtilityFixture {};

TEST_F(ScriptRunnerTest, EachOperationWritesItsScriptForEachRelease) {
  for (const Operation& op : Operations()) {
    for (int kind : {kRelease81, kRelease804, kRelease9}) {
      SCOPED_TRACE(std::string(op.name) + ", release kind " + std::to_string(kind));
      UseRelease(kind);
      scriptsSeen.clear();
      PlayUtility({"File created.\r\n"});
      EXPECT_EQ(op.run(), 0);
      const std::string body = kind == kRelease9 && !op.body9.empty() ? op.body9 : op.body;
      const std::string expected = "spool off;\r\n" +
                                   (kind == kRelease804 ? kConnect804 : std::string()) +
                                   "spool svrORCL.log;\r\n" + body + "exit;\r\n";
      ASSERT_EQ(scriptsSeen.size(), 1u);
      EXPECT_EQ(scriptsSeen[0], expected);
    }
  }
}

TEST_F(ScriptRunnerTest, ConnectLineCarriesUserPasswordAndConnectString) {
  ConnectUser = "internal";
  ConnectPassword = "pw";
  ConnectString = "ORCL.WORLD";
  EXPECT_EQ(ConnectLine(), "connect internal/pw@ORCL.WORLD;\n");
  ConnectUser = "SYS";
  EXPECT_EQ(ConnectLine(), "connect SYS/pw@ORCL.WORLD;\n");
  EXPECT_EQ(ScriptFileName(), "c:\\sORCL.sql");
  EXPECT_EQ(SpoolFileName(), "svrORCL.log");
}

TEST_F(ScriptRunnerTest, JournalFramesTheScriptAndTheSpoolAndStartsTheUtilityAsSaid) {
  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.name);
    ClearJournal();
    Processes().calls.clear();
    PlayUtility({"File created.\r\nDATABASE OPENED.\r\n"});
    ASSERT_EQ(op.run(), 0);
    Lines expected{"  ---------- Run c:\\sORCL.sql ---------", "spool off;", "spool svrORCL.log;"};
    std::string body = op.body9.empty() ? op.body : op.body9;
    for (std::size_t end; (end = body.find("\r\n")) != std::string::npos; body.erase(0, end + 2)) {
      expected.push_back(body.substr(0, end));
    }
    expected.insert(expected.end(),
                    {"exit;", "  ------------- Results ------------", "File created.",
                     "DATABASE OPENED.", "  ------------ End -----------------"});
    EXPECT_EQ(Entries(), expected);
    EXPECT_TRUE(View().boxes.empty());

    const auto& calls = Processes().calls;
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].what, "start");
    EXPECT_EQ(calls[0].applicationName, "C:\\oracle\\ora92\\BIN\\sqlplusw.exe");
    EXPECT_EQ(calls[0].commandLine,
              "C:\\oracle\\ora92\\BIN\\sqlplusw.exe \"sys/secret@ORCL as sysdba\" @c:\\sORCL.sql");
    // The thread handle goes at once, the process handle after the wait.
    EXPECT_EQ(calls[1].what, "close");
    EXPECT_NE(calls[1].handle, calls[0].handle);
    EXPECT_EQ(calls[2].what, "wait");
    EXPECT_EQ(calls[2].handle, calls[0].handle);
    EXPECT_EQ(calls[2].milliseconds, 600000u);
    EXPECT_EQ(calls[3].what, "close");
    EXPECT_EQ(calls[3].handle, calls[0].handle);
    EXPECT_TRUE(Processes().open.empty());

    EXPECT_EQ(std::filesystem::exists(DriveC("sORCL.sql")), op.scriptKept);
    // The spool stays for the caller to test.
    EXPECT_TRUE(std::filesystem::exists(Here("svrORCL.log")));
  }
}

TEST_F(ScriptRunnerTest, TheSameOperationTwiceWritesTheScriptAnewAndFramesEachRun) {
  PlayUtility({"ORACLE instance shut down.\r\n", "ORACLE instance shut down.\r\n"});
  WriteBytes(DriveC("sORCL.sql"), "left over from before with a much longer text\r\n");
  ASSERT_EQ(ShutdownDatabase("immediate"), 0);
  ASSERT_EQ(ShutdownDatabase("abort"), 0);
  ASSERT_EQ(scriptsSeen.size(), 2u);
  EXPECT_EQ(scriptsSeen[0], "spool off;\r\nspool svrORCL.log;\r\nshutdown immediate;\r\nexit;\r\n");
  EXPECT_EQ(scriptsSeen[1], "spool off;\r\nspool svrORCL.log;\r\nshutdown abort;\r\nexit;\r\n");
  int runs = 0;
  int ends = 0;
  for (const std::string& line : Entries()) {
    runs += line == "  ---------- Run c:\\sORCL.sql ---------";
    ends += line == "  ------------ End -----------------";
  }
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(ends, 2);
}

TEST_F(ScriptRunnerTest, ScriptThatCannotBeCreatedRunsNothing) {
  std::filesystem::remove_all(dir.Path() / "c");  // no drive C: to write on
  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.name);
    ClearJournal();
    EXPECT_EQ(op.run(), -1);
    EXPECT_EQ(Entries(), Lines{"  " + op.createFailureText});
    ASSERT_EQ(View().boxes.size(), 1u);
    EXPECT_EQ(View().boxes[0].kind, BoxKind::Error);
    EXPECT_EQ(View().boxes[0].text, op.createFailureText);
  }
  EXPECT_TRUE(Processes().calls.empty());
}

TEST_F(ScriptRunnerTest, UtilityThatCannotBeStartedEndsWithoutEndLine) {
  Processes().onStart = [](const platform::fake::ProcessCall&) { return false; };
  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.name);
    ClearJournal();
    std::filesystem::remove(DriveC("sORCL.sql"));
    EXPECT_EQ(op.run(), -2);
    const Lines entries = Entries();
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries.front(), "  ---------- Run c:\\sORCL.sql ---------");
    EXPECT_EQ(entries[entries.size() - 2], "  ------------- Results ------------");
    const std::string failure =
        "It's impossible to run C:\\oracle\\ora92\\BIN\\sqlplusw.exe" + op.startFailureSuffix;
    EXPECT_EQ(entries.back(), "  " + failure);
    ASSERT_EQ(View().boxes.size(), 1u);
    EXPECT_EQ(View().boxes[0].text, failure);
    // The script stays for a look.
    EXPECT_TRUE(std::filesystem::exists(DriveC("sORCL.sql")));
  }
}

// The run report counts the server as changed from the moment a utility is
// running a script that changes it; the text copy of the server parameter
// file is the program's own. A script that was never started changed nothing.
TEST_F(ScriptRunnerTest, ServerCountsAsChangedOnceAChangingScriptRuns) {
  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.name);
    const bool changes = std::string(op.name) != "pfile from spfile";
    std::filesystem::create_directories(dir.Path() / "c");
    LastRunReport() = RunReport{};
    bool changedWhileRunning = false;
    Processes().onStart = nullptr;
    Processes().onRun = [&](const platform::fake::ProcessCall&) {
      changedWhileRunning = LastRunReport().serverChanged;
      WriteBytes(Here("svrORCL.log"), "File created.\r\n");
      return true;
    };
    EXPECT_EQ(op.run(), 0);
    EXPECT_EQ(changedWhileRunning, changes);
    EXPECT_EQ(LastRunReport().serverChanged, changes);

    LastRunReport() = RunReport{};
    Processes().onStart = [](const platform::fake::ProcessCall&) { return false; };
    EXPECT_EQ(op.run(), -2);
    EXPECT_FALSE(LastRunReport().serverChanged);

    std::filesystem::remove_all(dir.Path() / "c");
    EXPECT_EQ(op.run(), -1);
    EXPECT_FALSE(LastRunReport().serverChanged);
  }
  LastRunReport() = RunReport{};
}

TEST_F(ScriptRunnerTest, ScriptIsDeletedWhereTheOperationSays) {
  struct Case {
    ScriptDeletion deletion;
    bool presentWhenSpoolIsRead;
    bool presentAfterwards;
  };
  const Case cases[] = {{ScriptDeletion::Never, true, true},
                        {ScriptDeletion::BeforeResults, false, false},
                        {ScriptDeletion::AfterEnd, true, false}};
  PlayUtility({});
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.deletion));
    ScriptRun run;
    run.bodyLines = {"select 1 from dual;\n"};
    run.deletion = c.deletion;
    bool presentWhenSpoolIsRead = false;
    bool endWrittenBeforeLastStep = false;
    run.afterWait = [&] { presentWhenSpoolIsRead = std::filesystem::exists(DriveC("sORCL.sql")); };
    run.lastStep = [&] {
      endWrittenBeforeLastStep = Entries().back() == "  ------------ End -----------------";
    };
    EXPECT_EQ(RunScript(run), 0);
    EXPECT_EQ(presentWhenSpoolIsRead, c.presentWhenSpoolIsRead);
    EXPECT_EQ(std::filesystem::exists(DriveC("sORCL.sql")), c.presentAfterwards);
    EXPECT_TRUE(endWrittenBeforeLastStep);
  }
}

TEST_F(ScriptRunnerTest, PasswordOf804ScriptStaysOutOfJournalAndScriptGoesAfterTheRun) {
  UseRelease(kRelease804);
  PlayUtility({"ORACLE instance shut down.\r\n"});
  ASSERT_EQ(ShutdownDatabase("immediate"), 0);
  // The utility was given the password it needs...
  ASSERT_EQ(scriptsSeen.size(), 1u);
  EXPECT_NE(scriptsSeen[0].find(kConnect804), std::string::npos);
  EXPECT_EQ(Processes().calls[0].applicationName, "c:\\svrORCL.bat ");
  EXPECT_EQ(Processes().calls[0].commandLine, "c:\\svrORCL.bat 0");
  // ...the journal shows it masked...
  const Lines entries = Entries();
  ASSERT_GE(entries.size(), 3u);
  EXPECT_EQ(entries[1], "spool off;");
  EXPECT_EQ(entries[2], "connect internal/********@ORCL;");
  const std::string log = ReadBytes(Here("ou310303.log"));
  EXPECT_NE(log.find("connect internal/********@ORCL;\r\n"), std::string::npos);
  EXPECT_EQ(log.find("secret"), std::string::npos);
  // ...and neither the script (kept by a shutdown otherwise) nor the masked
  // copy is left on disk.
  EXPECT_FALSE(std::filesystem::exists(DriveC("sORCL.sql")));
  EXPECT_FALSE(std::filesystem::exists(DriveC("sORCL.jnl")));

  // Nor when the utility cannot be started.
  Processes().onStart = [](const platform::fake::ProcessCall&) { return false; };
  EXPECT_EQ(ShutdownDatabase("immediate"), -2);
  EXPECT_FALSE(std::filesystem::exists(DriveC("sORCL.sql")));
  EXPECT_EQ(ReadBytes(Here("ou310303.log")).find("secret"), std::string::npos);
}

TEST_F(ScriptRunnerTest, An804ScriptWhoseMaskedCopyCannotBeWrittenIsSaidToBeNotShown) {
  UseRelease(kRelease804);
  // The copy's name is held by a folder: it cannot be written.
  std::filesystem::create_directories(DriveC("sORCL.jnl"));
  PlayUtility({"ORACLE instance shut down.\r\n"});
  ASSERT_EQ(ShutdownDatabase("immediate"), 0);
  const Lines entries = Entries();
  ASSERT_GE(entries.size(), 3u);
  EXPECT_EQ(entries[0], "  ---------- Run c:\\sORCL.sql ---------");
  EXPECT_EQ(entries[1],
            "  The script c:\\sORCL.sql is not shown: it holds the password, and its copy "
            "without the password (c:\\sORCL.jnl) cannot be written.");
  EXPECT_EQ(entries[2], "  ------------- Results ------------");
  ASSERT_EQ(View().boxes.size(), 1u);
  EXPECT_EQ(View().boxes[0].kind, BoxKind::Error);
  EXPECT_EQ(ReadBytes(Here("ou310303.log")).find("secret"), std::string::npos);
  // The utility still ran the script it was given.
  EXPECT_EQ(scriptsSeen.size(), 1u);
}

TEST_F(ScriptRunnerTest, SpoolOfAnEarlierRunIsGoneBeforeTheUtilityStarts) {
  WriteBytes(Here("svrORCL.log"), "ORACLE instance shut down.\r\n");
  bool spoolAtStart = true;
  Processes().onStart = [&](const platform::fake::ProcessCall&) {
    spoolAtStart = std::filesystem::exists(Here("svrORCL.log"));
    return true;
  };
  PlayUtility({});  // a refused logon: the utility spools nothing
  ASSERT_EQ(ShutdownDatabase("immediate"), 0);
  EXPECT_FALSE(spoolAtStart);
  EXPECT_EQ(CountSpoolLines("ORACLE instance shut down.\n"), 0);
  const Lines entries = Entries();
  ASSERT_GE(entries.size(), 2u);
  EXPECT_EQ(entries[entries.size() - 2], "  ------------- Results ------------");
}

TEST_F(ScriptRunnerTest, CountSpoolLinesCountsWholeLinesIgnoringCase) {
  struct Case {
    const char* what;
    const char* spool;  // nullptr: no spool file
    const char* text;
    int count;
  };
  const Case cases[] = {
      {"no spool", nullptr, "Database opened.\n", 0},
      {"exact", "Database opened.\r\n", "Database opened.\n", 1},
      {"case ignored", "DATABASE OPENED.\r\ndatabase opened.\r\n", "Database opened.\n", 2},
      {"trailing blank", "Database opened. \r\n", "Database opened.\n", 0},
      {"leading blank", " Database opened.\r\n", "Database opened.\n", 0},
      {"contains only", "ORA-1: Database opened.\r\n", "Database opened.\n", 0},
      {"last line without end", "x\r\nDatabase opened.", "Database opened.\n", 0},
      {"bare LF line end", "Database mounted.\n", "Database mounted.\n", 1},
      {"among other lines",
       "Database closed.\r\nDatabase dismounted.\r\nORACLE instance shut down.\r\n",
       "ORACLE instance shut down.\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(Here("svrORCL.log"));
    if (c.spool != nullptr) {
      WriteBytes(Here("svrORCL.log"), c.spool);
    }
    EXPECT_EQ(CountSpoolLines(c.text), c.count);
  }
}

TEST_F(ScriptRunnerTest, LongSpoolLineIsReadInPiecesOf1999) {
  // A longer line is read as its first 1999 characters and the rest, each
  // compared alone; a line of 1999 characters keeps its line end.
  const std::string text(1999, 'x');
  WriteBytes(Here("svrORCL.log"), text + "y\r\n" + text + "\r\ny\r\n");
  EXPECT_EQ(CountSpoolLines(text), 1);
  EXPECT_EQ(CountSpoolLines(text + "\n"), 1);
  EXPECT_EQ(CountSpoolLines("y\n"), 2);
}

TEST_F(ScriptRunnerTest, QuotedLiteralTextDoublesEveryApostrophe) {
  EXPECT_EQ(QuoteLiteralText("C:\\Bob's tools\\a'b''.ora"), "C:\\Bob''s tools\\a''b''''.ora");
  EXPECT_EQ(QuoteLiteralText("c:\\pfile.ora"), "c:\\pfile.ora");
}

}  // namespace
