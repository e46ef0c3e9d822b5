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

ConsoleOutcome RestartOutcome(bool ran, bool servicesRunning) {
  if (!ran) {
    return {kExitStopped, "stopped"};
  }
  return servicesRunning ? ConsoleOutcome{kExitReady, "services restarted"}
                         : ConsoleOutcome{kExitServerChanged, "services not running"};
}
