// Stopping and starting the instance through the script runner, and the
// shutdown that falls back on a service restart.
#pragma once

#include <string>

// "shutdown " + mode; closes the tool's own session first. 0, -1, -2.
int ShutdownDatabase(const std::string& mode);

// "startup open", or with "archivelog" a mount, the switch to ARCHIVELOG mode,
// the open and the archive state listed. 0, -1, -2.
int StartupDatabase(const std::string& mode);

// The caller's results for the ways the fallback can fail.
struct FallbackCodes {
  int scriptFailed;            // the transactional shutdown could not be run
  int immediateNotRun;         // the immediate shutdown could not be run
  int immediateFailed;         // the immediate shutdown left the instance up
  bool deleteSpoolAfterFirst;  // SpoolFile goes after the first attempt whatever it says
};

// A transactional shutdown; when the spool does not confirm it, a restart of
// the Oracle services and an immediate shutdown. 0 once the instance is down,
// else the caller's code.
int ShutdownWithFallback(const FallbackCodes& codes);
