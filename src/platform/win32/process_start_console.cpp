// The console program starts a utility or batch as the window's program does
// while someone sits at its console. Run unattended (standard input is not a
// console), the new program gets NUL for input, output and error: a batch's
// "pause" returns at once, and no program started here holds keldprepc's own
// handles (a pipe a remote-execution tool waits on) open after keldprepc has
// ended. Their output is in the spool file the journal copies anyway.
#include <windows.h>

#include "platform/child_process.h"
#include "platform/win32/process_start.h"

namespace platform {

namespace {

bool Unattended() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) == 0;
}

// keldprepc's own standard handles are kept from every program it starts.
void KeepOwnHandles() {
  for (DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    const HANDLE handle = GetStdHandle(which);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
      SetHandleInformation(handle, HANDLE_FLAG_INHERIT, 0);
    }
  }
}

// NUL, open for reading and writing, inherited by the programs started; kept
// for the whole run.
HANDLE NulDevice() {
  static HANDLE nul = INVALID_HANDLE_VALUE;
  if (nul == INVALID_HANDLE_VALUE) {
    SECURITY_ATTRIBUTES inherited;
    ZeroMemory(&inherited, sizeof inherited);
    inherited.nLength = sizeof inherited;
    inherited.bInheritHandle = TRUE;
    nul = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      &inherited, OPEN_EXISTING, 0, nullptr);
  }
  return nul;
}

}  // namespace

bool StartProcess(const std::string& applicationName, const std::string& commandLine,
                  StartedProcess& started) {
  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOW;
  if (Unattended()) {
    KeepOwnHandles();
    const HANDLE nul = NulDevice();
    if (nul != INVALID_HANDLE_VALUE) {
      startup.dwFlags |= STARTF_USESTDHANDLES;
      startup.hStdInput = nul;
      startup.hStdOutput = nul;
      startup.hStdError = nul;
    }
  }
  return win32::CreateChild(applicationName, commandLine, startup, started);
}

}  // namespace platform
