// Win32 backend of the process starts: CreateProcessA with the program's
// window shown, the wait that keeps the windows painted, CloseHandle.
#include <windows.h>

#include <vector>

#include "platform/child_process.h"

namespace platform {

namespace {

// Windows drops trailing blanks from a file name ("c:\svrORCL.bat " names
// c:\svrORCL.bat), but Wine decides whether the program is a batch file from
// the name's last characters and refuses "c:\svrORCL.bat " as a bad program
// (error 193): the name is given without them, which names the same file.
std::string WithoutTrailingBlanks(const std::string& name) {
  const std::size_t end = name.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

// What the operator does with keyboard and mouse (on the client area and on
// the frame), and asking the window to close: none of it may act while a step
// waits, nor later.
bool IsOperatorInput(const MSG& message) {
  const UINT id = message.message;
  return (id >= WM_KEYFIRST && id <= WM_KEYLAST) || (id >= WM_MOUSEFIRST && id <= WM_MOUSELAST) ||
         (id >= WM_NCMOUSEMOVE && id <= WM_NCXBUTTONDBLCLK) ||
         (id >= WM_IME_STARTCOMPOSITION && id <= WM_IME_KEYLAST) || id == WM_IME_CHAR ||
         id == WM_IME_KEYDOWN || id == WM_IME_KEYUP || id == WM_INPUT || id == WM_NCMOUSEHOVER ||
         id == WM_NCMOUSELEAVE || id == WM_MOUSEHOVER || id == WM_MOUSELEAVE || id == WM_HOTKEY ||
         id == WM_CLOSE || id == WM_SYSCOMMAND;
}

// Serves the messages waiting for this thread's windows: painting and the
// rest go on, operator input is thrown away. A request to end the message
// loop is kept for the loop.
void ServeWindowsWithoutInput(bool& quitRequested, WPARAM& quitCode) {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      quitRequested = true;
      quitCode = message.wParam;
    } else if (!IsOperatorInput(message)) {
      DispatchMessageA(&message);
    }
  }
}

}  // namespace

bool StartProcess(const std::string& applicationName, const std::string& commandLine,
                  StartedProcess& started) {
  const std::string program = WithoutTrailingBlanks(applicationName);
  // CreateProcessA may write into the command line: it gets a copy of its own.
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;  // 68 in a 32-bit process
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOW;
  PROCESS_INFORMATION process;
  ZeroMemory(&process, sizeof process);
  if (!CreateProcessA(program.empty() ? nullptr : program.c_str(), line.data(), nullptr, nullptr,
                      TRUE, CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup, &process)) {
    return false;
  }
  started.process = reinterpret_cast<std::uintptr_t>(process.hProcess);
  started.thread = reinterpret_cast<std::uintptr_t>(process.hThread);
  return true;
}

void CloseProcessHandle(std::uintptr_t handle) {
  if (handle != 0) {
    CloseHandle(reinterpret_cast<HANDLE>(handle));
  }
}

// The wait runs on the GUI thread for minutes: meanwhile the main window
// keeps painting the journal it is given, but takes no input, so no click can
// start a second run and nothing typed is replayed once the step ends.
bool WaitForProcess(std::uintptr_t process, unsigned long milliseconds) {
  HANDLE handle = reinterpret_cast<HANDLE>(process);
  const DWORD start = GetTickCount();
  bool quitRequested = false;
  WPARAM quitCode = 0;
  bool ended = false;
  for (;;) {
    ServeWindowsWithoutInput(quitRequested, quitCode);
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= milliseconds) {
      ended = WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
      break;
    }
    const DWORD woke = MsgWaitForMultipleObjectsEx(1, &handle, milliseconds - elapsed, QS_ALLINPUT,
                                                   MWMO_INPUTAVAILABLE);
    if (woke == WAIT_OBJECT_0) {
      ended = true;
      break;
    }
    if (woke != WAIT_OBJECT_0 + 1) {
      break;  // the time is up, or the handle cannot be waited for
    }
  }
  if (quitRequested) {
    PostQuitMessage(static_cast<int>(quitCode));
  }
  return ended;
}

}  // namespace platform
