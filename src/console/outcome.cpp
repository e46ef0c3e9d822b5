#include "console/outcome.h"

#include "console/arguments.h"

ConsoleOutcome RunOutcome(bool ready, bool completed, bool serverChanged) {
  if (ready) {
    return {kExitReady, "ready"};
  }
  return {serverChanged ? kExitServerChanged : kExitStopped, completed ? "incomplete" : "stopped"};
}

ConsoleOutcome CheckOutcome(bool checked, bool allInOrder) {
  if (!checked) {
    return {kExitStopped, "stopped"};
  }
  return allInOrder ? ConsoleOutcome{kExitReady, "in order"}
                    : ConsoleOutcome{kExitCheckFoundWork, "needs preparing"};
}

ConsoleOutcome RestoreOutcomeOf(RestoreOutcome restore) {
  switch (restore) {
    case RestoreOutcome::NothingToRestore:
      return {kExitReady, "nothing to restore"};
    case RestoreOutcome::WouldRestore:
      return {kExitCheckFoundWork, "would restore"};
    case RestoreOutcome::Restored:
      return {kExitReady, "restored"};
    case RestoreOutcome::NotRestored:
      return {kExitStopped, "not restored"};
    case RestoreOutcome::WrongRecord:
      return {kExitBadArguments, "wrong record"};
  }
  return {kExitStopped, "not restored"};
}

ConsoleOutcome RestartOutcome(bool ran, bool servicesRunning) {
  if (!ran) {
    return {kExitStopped, "stopped"};
  }
  return servicesRunning ? ConsoleOutcome{kExitReady, "services restarted"}
                         : ConsoleOutcome{kExitServerChanged, "services not running"};
}
