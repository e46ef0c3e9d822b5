// What a console run ends with: the exit code and the summary's outcome word,
// from what each mode found. Pure.
#pragma once

#include <string>

#include "restore/restore.h"

struct ConsoleOutcome {
  int exitCode;
  std::string outcome;
};

// "Begin": ready, or stopped (incomplete when the closing lines were written);
// a run that changed the server and did not make it ready is 4, not 1.
ConsoleOutcome RunOutcome(bool ready, bool completed, bool serverChanged);
// --check: whether it went through, and whether every setting was in order.
ConsoleOutcome CheckOutcome(bool checked, bool allInOrder);
// --restart-services: whether the batch ran for the instance's services, and
// whether they all run afterwards.
ConsoleOutcome RestartOutcome(bool ran, bool servicesRunning);
// --restore: put back (or nothing to put back) 0, not put back 1, a record of
// another instance or release 2; with --check, something to put back 3.
ConsoleOutcome RestoreOutcomeOf(RestoreOutcome restore);
