// Exit codes and outcome words from what each mode found: 0 ready, 1 stopped
// with the server as found, 3 work found by --check, 4 stopped after a change.
#include <gtest/gtest.h>

#include "console/arguments.h"
#include "console/outcome.h"

namespace {

struct Case {
  const char* what;
  ConsoleOutcome outcome;
  int exitCode;
  const char* word;
};

TEST(ConsoleOutcomeTest, EachEndHasItsExitCode) {
  const Case cases[] = {
      {"ready, nothing changed", RunOutcome(true, true, false), 0, "ready"},
      {"made ready", RunOutcome(true, true, true), 0, "ready"},
      {"stopped before a change", RunOutcome(false, false, false), 1, "stopped"},
      {"stopped after a change", RunOutcome(false, false, true), 4, "stopped"},
      {"completed, still missing, changed", RunOutcome(false, true, true), 4, "incomplete"},
      {"completed, still missing, unchanged", RunOutcome(false, true, false), 1, "incomplete"},
      {"check in order", CheckOutcome(true, true), 0, "in order"},
      {"restored", RestoreOutcomeOf(RestoreOutcome::Restored), 0, "restored"},
      {"nothing to restore", RestoreOutcomeOf(RestoreOutcome::NothingToRestore), 0,
       "nothing to restore"},
      {"restore, only looking", RestoreOutcomeOf(RestoreOutcome::WouldRestore), 3, "would restore"},
      {"not restored", RestoreOutcomeOf(RestoreOutcome::NotRestored), 1, "not restored"},
      {"a record of another instance", RestoreOutcomeOf(RestoreOutcome::WrongRecord), 2,
       "wrong record"},
      {"check found work", CheckOutcome(true, false), 3, "needs preparing"},
      {"check stopped", CheckOutcome(false, false), 1, "stopped"},
      {"restart ran, services run", RestartOutcome(true, true), 0, "services restarted"},
      {"restart ran, a service does not run", RestartOutcome(true, false), 4,
       "services not running"},
      {"nothing restarted", RestartOutcome(false, false), 1, "stopped"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.outcome.exitCode, c.exitCode) << c.what;
    EXPECT_EQ(c.outcome.outcome, c.word) << c.what;
  }
  EXPECT_EQ(kExitServerChanged, 4);
}

}  // namespace
