// Win32 backend: the running program and the user's locale.
#include "platform/process.h"

#include <windows.h>

#include <vector>

namespace platform {

std::string ExecutableDirectory() {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) {
      return "";
    }
    if (length < buffer.size()) {
      const std::string path(buffer.data(), length);
      const std::size_t separator = path.find_last_of("\\/");
      return separator == std::string::npos ? "" : path.substr(0, separator);
    }
    buffer.resize(buffer.size() * 2);  // cut short: try with more room
  }
}

std::string LocaleUpperCase(const std::string& text) {
  if (text.empty()) {
    return text;
  }
  // As CharUpperBuffA does it: the text read in the system's ANSI code page
  // and cased by the default (file system) rules, so "i" always becomes "I".
  // LCMapStringA is in kernel32, so the console program needs nothing of the
  // window system. A result of another length (or none) leaves the text as
  // it was rather than cut or padded.
  const int length = static_cast<int>(text.size());
  std::string upper(text.size(), '\0');
  if (LCMapStringA(LOCALE_SYSTEM_DEFAULT, LCMAP_UPPERCASE, text.data(), length, upper.data(),
                   length) != length) {
    return text;
  }
  return upper;
}

}  // namespace platform
