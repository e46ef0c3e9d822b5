// The shutdown with fallback as both of its callers run it: every outcome of
// the transactional and the immediate attempt, with each caller's codes, the
// journal lines between, the service restart in the middle and the spool
// files left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fake/scripted_view.h"
#include "scripts/shutdown_startup.h"
#include "script_fixture.h"

namespace {

using platform::fake::Processes;
using platform::fake::View;
using testing_support::Lines;
using testing_support::WriteBytes;

constexpr char kDown[] = "Database closed.\r\nDatabase dismounted.\r\nORACLE instance shut down.\r\n";
constexpr char kHung[] = "";  // the utility ended (or was given up on) without a word

const std::string kTry = "  Try to shutdown Oracle...";
const std::string kOk = "  Shutdown Oracle - OK!";
const std::string kTransactionalFailed =
    "  Oracle Server shutdown TRANSACTIONAL has completely failed. Trying to restart Oracle "
    "Services";
const std::string kImmediateFailed =
    "  Oracle Server shutdown IMMEDIATE has completely failed. Process is impossible!";
const std::string kImmediateOk = "  Oracle Server shutdown IMMEDIATE is OK!";
const std::string kRestartRun = "  ---------- Run c:\\soORCL.bat---------";

// What each start does, in order: "down" / "hung" spool, "fail" start.
struct Outcome {
  const char* what;
  std::vector<const char*> starts;
  // Expected: which code (0 success, 'A', 'B', 'C'), the caller-level journal
  // lines in order, whether the restart batch ran.
  char code;
  Lines milestones;
  bool restarted;
  bool spoolLeftForControlFileCopy;  // SpoolFile on disk afterwards (caller keeps it)
};

class ShutdownFallbackTest : public testing_support::FakeUtilityFixture {
 protected:
  ShutdownFallbackTest() {
    ServiceList = {"OracleServiceORCL", "OracleOraHome92TNSListener"};
  }
};

TEST_F(ShutdownFallbackTest, EveryOutcomeForBothCallers) {
  const Outcome outcomes[] = {
      {"transactional works", {"down"}, 0, {kTry, kOk}, false, true},
      {"transactional script not started", {"fail"}, 'A', {kTry}, false, false},
      {"transactional hangs, immediate works",
       {"hung", "batch", "down"},
       0,
       {kTry, kTransactionalFailed, kRestartRun, kImmediateOk},
       true,
       false},
      {"transactional hangs, immediate not started",
       {"hung", "batch", "fail"},
       'B',
       {kTry, kTransactionalFailed, kRestartRun},
       true,
       false},
      {"transactional hangs, immediate fails too",
       {"hung", "batch", "hung"},
       'C',
       {kTry, kTransactionalFailed, kRestartRun, kImmediateFailed},
       true,
       true},
  };
  struct Caller {
    const char* name;
    FallbackCodes codes;
  };
  const Caller callers[] = {{"AddControlFileCopy", {-3, -4, -5, false}},
                            {"AddRedoLogMembers", {-1, -2, -3, true}}};
  for (const Caller& caller : callers) {
    for (const Outcome& outcome : outcomes) {
      SCOPED_TRACE(std::string(caller.name) + ": " + outcome.what);
      ClearJournal();
      Processes().calls.clear();
      std::filesystem::remove(Here("svrORCL.log"));
      std::size_t next = 0;
      Processes().onStart = [&](const platform::fake::ProcessCall&) {
        return std::string(outcome.starts.at(next)) != "fail" || (++next, false);
      };
      Processes().onRun = [&](const platform::fake::ProcessCall&) {
        const std::string what = outcome.starts.at(next++);
        if (what == "down") {
          WriteBytes(Here("svrORCL.log"), kDown);
        } else if (what == "hung") {
          WriteBytes(Here("svrORCL.log"), kHung);
        }
        return what != "hung";
      };

      const int result = ShutdownWithFallback(caller.codes);
      const int expected = outcome.code == 'A'   ? caller.codes.scriptFailed
                           : outcome.code == 'B' ? caller.codes.immediateNotRun
                           : outcome.code == 'C' ? caller.codes.immediateFailed
                                                 : 0;
      EXPECT_EQ(result, expected);
      EXPECT_EQ(next, outcome.starts.size()) << "every start planned was made, no more";

      Lines milestones;
      for (const std::string& line : Entries()) {
        for (const std::string& known : {kTry, kOk, kTransactionalFailed, kImmediateFailed,
                                         kImmediateOk, kRestartRun}) {
          if (line == known) {
            milestones.push_back(line);
          }
        }
      }
      EXPECT_EQ(milestones, outcome.milestones);
      bool restarted = false;
      for (const auto& call : Processes().calls) {
        restarted = restarted || (call.what == "start" && call.commandLine == "c:\\soORCL.bat");
      }
      EXPECT_EQ(restarted, outcome.restarted);
      // Only the failed immediate shutdown is an error box.
      EXPECT_EQ(View().boxes.size(),
                static_cast<std::size_t>(outcome.code == 'C' || outcome.code == 'A' ||
                                         outcome.code == 'B'));
      // The first attempt's spool goes at once for the redo log caller; a
      // successful immediate shutdown deletes its own.
      bool spoolLeft = outcome.spoolLeftForControlFileCopy;
      if (caller.codes.deleteSpoolAfterFirst && !outcome.restarted) {
        spoolLeft = false;
      }
      EXPECT_EQ(std::filesystem::exists(Here("svrORCL.log")), spoolLeft);
    }
  }
}

TEST_F(ShutdownFallbackTest, FirstScriptThatCannotBeWrittenEndsWithCodeA) {
  std::filesystem::remove_all(dir.Path() / "c");
  EXPECT_EQ(ShutdownWithFallback({-3, -4, -5, false}), -3);
  EXPECT_EQ(ShutdownWithFallback({-1, -2, -3, true}), -1);
  EXPECT_TRUE(Processes().calls.empty());
}

TEST_F(ShutdownFallbackTest, RedoLogCallerLosesTheFirstSpoolEvenWhenItSaysDown) {
  PlayUtility({kDown});
  EXPECT_EQ(ShutdownWithFallback({-1, -2, -3, true}), 0);
  EXPECT_FALSE(std::filesystem::exists(Here("svrORCL.log")));
  EXPECT_EQ(Entries().back(), kOk);
}

}  // namespace
