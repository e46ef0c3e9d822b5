// Win32 backend: the modal message boxes, owned by the main window.
#include "platform/message_box.h"

#include <windows.h>

#include "platform/win32/main_window.h"

namespace platform {

void ShowErrorBox(const std::string& text) {
  MessageBoxA(win32::MainWindowHandle(), text.c_str(), "ERROR!", MB_OK | MB_ICONERROR);
}

void ShowMessage(const std::string& text) {
  MessageBoxA(win32::MainWindowHandle(), text.c_str(), win32::kApplicationTitle, MB_OK);
}

bool AskOkCancel(const std::string& text, const std::string& caption) {
  return MessageBoxA(win32::MainWindowHandle(), text.c_str(), caption.c_str(),
                     MB_OKCANCEL | MB_ICONQUESTION) != IDCANCEL;
}

}  // namespace platform
