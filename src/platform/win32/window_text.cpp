// The text of native windows: read whole, and lines in the form an edit
// control shows them.
#include "platform/win32/main_window.h"

namespace platform::win32 {

std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthA(window);
  if (length <= 0) {
    return {};
  }
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(window, text.data(), length + 1);
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

std::string JoinLinesForEdit(const std::vector<std::string>& lines, std::size_t first) {
  std::string text;
  for (std::size_t i = first; i < lines.size(); ++i) {
    if (i > first) {
      text += "\r\n";
    }
    const std::string& line = lines[i];
    for (std::size_t k = 0; k < line.size(); ++k) {
      if (line[k] == '\n' && (k == 0 || line[k - 1] != '\r')) {
        text += '\r';
      }
      text += line[k];
    }
  }
  return text;
}

}  // namespace platform::win32
