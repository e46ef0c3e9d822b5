// Putting a server back after a run that stopped half way: the parameters as
// they were when that run began (from its run record), the instance started
// open, and what is in force checked against them over a session.
#pragma once

enum class RestoreOutcome {
  NothingToRestore,  // no record, or its run completed (or was restored)
  WouldRestore,      // checked only: what would be done is journalled
  Restored,          // put back, open, and the parameters in force are those
  NotRestored,       // stopped; the journal says what is left to do by hand
  WrongRecord,       // the record is of another instance or release
};

// Works on the instance, connect string, release choice and password of the
// main window, as "Begin" does. checkOnly: journal what would be done and
// change nothing. serverChanged tells whether anything on the server or its
// files was changed.
RestoreOutcome RestoreServer(bool checkOnly, bool& serverChanged);
