#include "procedure/stop_request.h"

#include <atomic>

#include "journal/journal.h"
#include "procedure/run_report.h"

namespace {

std::atomic<bool> requested{false};

}  // namespace

void RequestStop() {
  requested = true;
}

bool StopRequested() {
  return requested;
}

void ClearStopRequest() {
  requested = false;
}

bool StopHereOnRequest() {
  if (!StopRequested()) {
    return false;
  }
  WriteJournal(LastRunReport().serverChanged
                   ? "The run has been stopped on request after a completed step. The server has "
                     "been changed by this run and the instance is open: start the run again to "
                     "finish the preparation."
                   : "The run has been stopped on request before its next step. Nothing has been "
                     "changed on the server!",
               kJournalError);
  return true;
}
