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
  std::string upper = text;
  if (!upper.empty()) {
    CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
  }
  return upper;
}

}  // namespace platform
