// keldprepc's outcome told truly, from start-up to the summary: exit 4 once
// the run has changed the server, 1 while it has not; the instance's status
// asked at the end; the last error entry, the working folder and absolute file
// names in the summary; a requested stop taken only between stages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "console/json_text.h"
#include "console_run_fixture.h"
#include "platform/fake/fake_console_stop.h"
#include "platform/fake/fake_database.h"
#include "platform/fake/fake_services.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ConsoleRunTest;
using testing_support::kInitFile;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The archive settings wrong: a run edits initORCL.ora, then restarts.
void NeedsArchiving(testing_support::ServerModel& model) {
  model.archiver = "STOPPED";
  model.destinations = {{"LOG_ARCHIVE_DEST", ""},
                        {"LOG_ARCHIVE_DEST_1", "LOCATION=C:\\oracle\\oradata\\ORCL\\archive"}};
}

// One way for a run to stop early, with the exit code and summary fields it must leave behind.
struct Stop {
  const char* name;
  std::function<void(ConsoleRunTest&)> arrange;
  int exitCode;
  bool serverChanged;
  const char* lastError;  // null: none
};

// gtest prints a parameter through PrintTo, so failures name the case instead of dumping its
// bytes.
void PrintTo(const Stop& stop, std::ostream* out) {
  *out << stop.name;
}

class ConsoleStoppedRunTest : public ConsoleRunTest, public ::testing::WithParamInterface<Stop> {};

TEST_P(ConsoleStoppedRunTest, ExitsFourOnlyOnceTheRunHasChangedTheServer) {
  const Stop& stop = GetParam();
  stop.arrange(*this);
  EXPECT_EQ(Run({}), stop.exitCode) << out.Text() << err.Text();
  // No utility ran in either: the edit alone is the change.
  EXPECT_TRUE(scripts.empty());
  const std::string summary = Summary();
  EXPECT_TRUE(
      Has(summary, std::string("\"serverChanged\":") + (stop.serverChanged ? "true" : "false")))
      << summary;
  // lastError is JSON null when nothing failed, and a quoted string otherwise.
  EXPECT_TRUE(Has(summary, stop.lastError == nullptr
                               ? std::string("\"lastError\":null")
                               : std::string("\"lastError\":\"") + stop.lastError + "\""))
      << summary;
  // The status is asked even after a failed run; in both cases here the instance is still open.
  EXPECT_TRUE(Has(summary, "\"instanceStatus\":\"open\"")) << summary;
}

// A query without rows stops the run before any change, so it exits 1. A file standing where the
// ArchLog folder must be made stops the run after the parameter file was edited, so it exits 4.
// The expected text doubles each backslash because the summary is JSON, and it is matched exactly
// as the program writes it.
INSTANTIATE_TEST_SUITE_P(
    Stops, ConsoleStoppedRunTest,
    ::testing::Values(Stop{"QueryWithoutRowsBeforeAnyChange",
                           [](ConsoleRunTest& t) {
                             t.model.empty.insert("select value from sys.v_$parameter");
                           },
                           1, false, nullptr},
                      Stop{"ParameterFileEditedThenNoArchiveFolder",
                           [](ConsoleRunTest& t) {
                             NeedsArchiving(t.model);
                             WriteBytes(t.DriveC("BACKUP/ArchLog"),
                                        "a file where the folder must go");
                           },
                           4, true,
                           "Unsuccesful attempt to create directory for  Archive Log files "
                           "C:\\\\BACKUP\\\\ArchLog"}),
    [](const ::testing::TestParamInfo<Stop>& info) { return std::string(info.param.name); });

struct Status {
  const char* name;
  std::function<void(ConsoleRunTest&)> arrange;
  const char* status;
};

void PrintTo(const Status& status, std::ostream* out) {
  *out << status.name;
}

class ConsoleInstanceStatusRunTest : public ConsoleRunTest,
                                     public ::testing::WithParamInterface<Status> {};

TEST_P(ConsoleInstanceStatusRunTest, TheInstanceIsAskedAtTheEnd) {
  GetParam().arrange(*this);
  Run({"--check"});
  EXPECT_TRUE(Has(Summary(), std::string("\"instanceStatus\":\"") + GetParam().status + "\""))
      << Summary();
  // A session of its own, as SYS with SYSDBA, on the run's alias.
  const platform::fake::FakeLogon& last = platform::fake::Database().logons.back();
  // The status session is the run's last logon.
  EXPECT_EQ(last.server, "ORCL");
  EXPECT_EQ(last.username, "SYS");
  EXPECT_EQ(last.password, model.password);
  EXPECT_TRUE(last.sysdba);
}

// The instance's state is reported as a lower-case word, and ORA-01034 while asking means down.
// When no session can be had, the answer depends on the instance's service: still running gives
// unknown, found stopped gives down.
INSTANTIATE_TEST_SUITE_P(
    Statuses, ConsoleInstanceStatusRunTest,
    ::testing::Values(
        Status{"Open", [](ConsoleRunTest&) {}, "open"},
        Status{"Mounted", [](ConsoleRunTest& t) { t.model.status = "MOUNTED"; }, "mounted"},
        Status{"Started", [](ConsoleRunTest& t) { t.model.status = "STARTED"; }, "started"},
        Status{"Idle",
               [](ConsoleRunTest& t) { t.model.statusError = "ORA-01034: ORACLE not available"; },
               "down"},
        Status{"NoSessionServiceRunning", [](ConsoleRunTest& t) { t.model.refuseFromLogon = 1; },
               "unknown"},
        Status{"NoSessionServiceStopped",
               [](ConsoleRunTest& t) {
                 t.model.refuseFromLogon = 1;
                 // The earlier logon handler is kept and called after the services change, so the
                 // model still serves the logon itself.
                 auto serve = platform::fake::Database().onLogon;
                 platform::fake::Database().onLogon =
                     [serve](const platform::fake::FakeLogon& logon) {
                       platform::fake::Services().running = {"OracleOraHome81TNSListener"};
                       platform::fake::Services().stopped = {"OracleServiceORCL"};
                       return serve(logon);
                     };
               },
               "down"}),
    [](const ::testing::TestParamInfo<Status>& info) { return std::string(info.param.name); });

TEST_F(ConsoleRunTest, TheWorkingFolderAndEveryFileAreAbsolute) {
  EXPECT_EQ(Run({}), 0) << out.Text() << err.Text();
  // The working folder is whatever folder the test process runs in, so it is read here rather than
  // written out.
  const std::string workDir = fs::current_path().string();
  const std::string summary = Summary();
  EXPECT_TRUE(Has(summary, "\"workDir\":" + JsonString(workDir))) << summary;
  EXPECT_TRUE(Has(summary, "\"serverChanged\":false,")) << summary;
  // Each file must appear joined to the working folder with a backslash, and never as a bare name
  // opening a JSON string after a comma.
  for (const char* name : {"ou310303.log", "keldar.ini"}) {
    EXPECT_TRUE(Has(summary, JsonString(workDir + "\\" + name))) << name << "\n" << summary;
    EXPECT_FALSE(Has(summary, std::string(",\"") + name)) << name << "\n" << summary;
  }
}

// The closing line of a run stopped after a step that changed the server.
const char kChangedStopLine[] =
    "The run has been stopped on request after a completed step. The server has been changed by "
    "this run and the instance is open: start the run again to finish the preparation.";
// The closing line of a run stopped before anything on the server changed.
const char kUnchangedStopLine[] =
    "The run has been stopped on request before its next step. Nothing has been changed on the "
    "server!";

// The request made while one script runs (or, for "logon", while the run logs
// on), on a server that needs the stages the arrangement leaves it needing.
struct Request {
  const char* name;
  std::function<void(ConsoleRunTest&)> arrange;
  // A script kind, or logon for the logon itself.
  const char* pressDuring;
  int exitCode;
  // The scripts expected to have run, in order.
  std::vector<std::string> scripts;
  const char* lastError;
};

void PrintTo(const Request& request, std::ostream* out) {
  *out << request.name;
}

class ConsoleStopRequestTest : public ConsoleRunTest,
                               public ::testing::WithParamInterface<Request> {};

TEST_P(ConsoleStopRequestTest, IsTakenAfterTheStepThatRuns) {
  const Request& request = GetParam();
  // Every later stage would change the server too.
  NeedsArchiving(model);
  // Spooled answers for these script kinds let the shutdown and the character set change succeed.
  spools["shutdown transactional"] = "ORACLE instance shut down.\r\n";
  spools["CHARACTER SET"] = "Database altered.\r\n";
  request.arrange(*this);
  const std::string pressDuring = request.pressDuring;
  // For logon, one press is made inside the logon handler. For a script, two presses are made
  // while it runs, so the single notice below is tested against repeated presses.
  if (pressDuring == "logon") {
    auto serve = platform::fake::Database().onLogon;
    platform::fake::Database().onLogon = [serve](const platform::fake::FakeLogon& logon) {
      platform::fake::PressCtrlC();
      return serve(logon);
    };
  } else {
    onScript = [this, pressDuring](const std::string& kind) {
      // The change is applied to the model, so the run finds the character set converted once the
      // script is done.
      if (kind == "CHARACTER SET") {
        model.charset = "CL8MSWIN1251";
      }
      if (kind == pressDuring) {
        platform::fake::PressCtrlC();
        platform::fake::PressCtrlC();
      }
    };
  }
  EXPECT_EQ(Run({}), request.exitCode) << out.Text() << err.Text();
  // The step that ran was let finish, and no later one began.
  EXPECT_EQ(scripts, request.scripts);
  // The last error is printed with a two-space indent, and the summary's lastError holds the same
  // text.
  EXPECT_TRUE(Has(out.Text(), std::string("  ") + request.lastError + "\n")) << out.Text();
  EXPECT_TRUE(Has(Summary(), "\"lastError\":" + JsonString(request.lastError))) << Summary();
  EXPECT_TRUE(Has(Summary(), "{\"outcome\":\"stopped\"")) << Summary();
  // A stopped run writes no keldar.ini in the test's folder.
  EXPECT_FALSE(fs::exists(dir.Path() / "keldar.ini"));
  // Said once, however often the keys are pressed.
  const std::string notice =
      "keldprepc: stop requested: the run stops after the step that is running\n";
  EXPECT_TRUE(Has(err.Text(), notice)) << err.Text();
  // The first and last occurrence being at the same place means the notice was written exactly
  // once.
  EXPECT_EQ(err.Text().find(notice), err.Text().rfind(notice)) << err.Text();
  EXPECT_TRUE(platform::fake::ConsoleStop().finished);
}

void CharacterSetToConvert(ConsoleRunTest& t) {
  t.model.charset = "US7ASCII";
}

// Leaves a single control file and drops the last member of each redo log group.
void ControlFileAndMembersMissing(ConsoleRunTest& t) {
  t.model.controlFiles = "C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL";
  for (testing_support::ModelGroup& group : t.model.groups) {
    group.members.pop_back();
  }
}

void MembersMissing(ConsoleRunTest& t) {
  for (testing_support::ModelGroup& group : t.model.groups) {
    group.members.pop_back();
  }
}

// A stage runs to its end even when the press comes in the middle of it. Pressed during startup
// restrict, the redo log stage still reopens with startup open, and the restart's shutdown
// immediate is still followed by its startup open. Pressed during logon, nothing has run, so the
// run exits 1 with the unchanged line. Pressed in any later stage, the server has changed, so it
// exits 4. With the character set case, the control file stage it also needs never begins.
INSTANTIATE_TEST_SUITE_P(
    Requests, ConsoleStopRequestTest,
    ::testing::Values(
        Request{"WhileTheRunLogsOn", CharacterSetToConvert, "logon", 1, {}, kUnchangedStopLine},
        Request{"DuringTheCharacterSetChange",
                [](ConsoleRunTest& t) {
                  CharacterSetToConvert(t);
                  ControlFileAndMembersMissing(t);
                },
                "CHARACTER SET",
                4,
                {"CHARACTER SET"},
                kChangedStopLine},
        Request{"DuringTheControlFileStage",
                ControlFileAndMembersMissing,
                "startup open",
                4,
                {"shutdown transactional", "startup open"},
                kChangedStopLine},
        Request{"DuringTheRedoLogStage",
                MembersMissing,
                "startup restrict",
                4,
                {"shutdown transactional", "startup restrict", "startup open"},
                kChangedStopLine},
        Request{"DuringTheRestartsShutdown",
                [](ConsoleRunTest&) {},
                "shutdown immediate",
                4,
                {"shutdown immediate", "startup open"},
                kChangedStopLine}),
    [](const ::testing::TestParamInfo<Request>& info) { return std::string(info.param.name); });

// A restart the shutdown's fallback asks for finds no listener: by the
// window's rules its batch file stays, empty; keldprepc leaves no such file.
TEST_F(ConsoleRunTest, AnEmptyRestartBatchIsNeitherLeftNorListed) {
  // The single control file brings on the control file stage, which begins with shutdown
  // transactional.
  model.controlFiles = "C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL";
  // Only the instance service runs; there is no listener.
  platform::fake::Services().running = {"OracleServiceORCL"};
  // ORA-01097 makes the transactional shutdown fail, so its fallback asks for a restart.
  spools["shutdown transactional"] = "ORA-01097: cannot shutdown while in a transaction\r\n";
  Run({});
  EXPECT_NE(std::find(scripts.begin(), scripts.end(), "shutdown transactional"), scripts.end());
  // No restart batch script runs, no soORCL.bat is left on C, and the summary names none.
  EXPECT_EQ(std::find(scripts.begin(), scripts.end(), "restart batch"), scripts.end());
  EXPECT_FALSE(fs::exists(DriveC("soORCL.bat")));
  EXPECT_FALSE(Has(Summary(), "soORCL.bat")) << Summary();
}

}  // namespace
