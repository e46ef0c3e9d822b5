// Win32 backend: a console control handler. Ctrl+C and Ctrl+Break are taken
// as requests; for the close, log-off and shut-down events the handler does
// not return (the system ends the process when it returns) until the program
// has finished, or until the system's own time for the handler runs out.
#include "platform/console_stop.h"

#include <windows.h>

namespace platform {

namespace {

void (*requestHandler)() = nullptr;
HANDLE finished = nullptr;  // set once the program has said its last word

BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (requestHandler != nullptr) {
    requestHandler();
  }
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && finished != nullptr) {
    WaitForSingleObject(finished, INFINITE);
  }
  return TRUE;
}

}  // namespace

void WatchStopRequests(void (*onRequest)()) {
  requestHandler = onRequest;
  if (finished == nullptr) {
    finished = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  }
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void FinishStopRequests() {
  if (finished != nullptr) {
    SetEvent(finished);
  }
}

}  // namespace platform
