// Win32 backend: the common file-open dialog, owned by the main window.
#include "platform/file_dialog.h"

#include <windows.h>

#include <commdlg.h>

#include <vector>

#include "platform/win32/main_window.h"

namespace platform {

bool ExecuteOpenDialog(TOpenDialog& dialog) {
  // Long enough for any path the dialog can give back.
  std::vector<char> fileName(32768, '\0');
  dialog.FileName().copy(fileName.data(), fileName.size() - 1);

  const TOpenDialog::Options& options = dialog.Settings();
  OPENFILENAMEA request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = win32::MainWindowHandle();
  request.lpstrFile = fileName.data();
  request.nMaxFile = static_cast<DWORD>(fileName.size());
  request.Flags = OFN_EXPLORER | (options.hideReadOnly ? OFN_HIDEREADONLY : 0) |
                  (options.noValidate ? OFN_NOVALIDATE : 0) |
                  (options.createPrompt ? OFN_CREATEPROMPT : 0) |
                  (options.noTestFileCreate ? OFN_NOTESTFILECREATE : 0) |
                  (options.enableSizing ? OFN_ENABLESIZING : 0);
  if (!GetOpenFileNameA(&request)) {
    return false;
  }
  dialog.SetFileName(fileName.data());
  return true;
}

}  // namespace platform
