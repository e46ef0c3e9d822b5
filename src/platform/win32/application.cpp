// Win32 backend: the message loop of the main window, its end, and the exception box.
#include "platform/application.h"

#include <windows.h>

#include <commctrl.h>

#include "app/main_form.h"
#include "platform/win32/main_window.h"

namespace platform {

void RunApplication(TMF& form) {
  INITCOMMONCONTROLSEX commonControls{};
  commonControls.dwSize = sizeof commonControls;
  commonControls.dwICC = ICC_WIN95_CLASSES;
  InitCommonControlsEx(&commonControls);

  win32::MainWindow window(form);
  window.Create(GetModuleHandleA(nullptr));
  window.Show(SW_SHOWDEFAULT);

  MSG message;
  for (;;) {
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      break;
    }
    // Tab and the arrow keys move between the controls.
    HWND mainWindow = win32::MainWindowHandle();
    if (mainWindow != nullptr && IsDialogMessageA(mainWindow, &message)) {
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

void CloseMainWindow() {
  HWND mainWindow = win32::MainWindowHandle();
  if (mainWindow != nullptr) {
    // Served once the running handler returns; the destruction ends the loop.
    PostMessageA(mainWindow, WM_CLOSE, 0, 0);
  } else {
    PostQuitMessage(0);
  }
}

void TerminateApplication() {
  PostQuitMessage(0);
}

void RepaintMainWindow() {
  HWND mainWindow = win32::MainWindowHandle();
  if (mainWindow != nullptr) {
    RedrawWindow(mainWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
}

void ShowException(const std::string& message) {
  std::string text = message;
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
    text += '.';
  }
  MessageBoxA(win32::MainWindowHandle(), text.c_str(), win32::kApplicationTitle,
              MB_OK | MB_ICONSTOP);
}

}  // namespace platform
