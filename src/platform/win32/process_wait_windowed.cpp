// The wait for a started program in the window's program: the windows keep
// being served while it runs.
#include <windows.h>

#include "platform/child_process.h"

namespace platform {

namespace {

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
