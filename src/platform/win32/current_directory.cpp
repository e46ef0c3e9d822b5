// Win32 backend: the process's current directory.
#include "platform/current_directory.h"

#include <windows.h>

#include <vector>

namespace platform {

std::string CurrentDirectory() {
  const DWORD needed = GetCurrentDirectoryA(0, nullptr);
  if (needed == 0) {
    return "";
  }
  std::vector<char> buffer(needed);
  const DWORD length = GetCurrentDirectoryA(needed, buffer.data());
  if (length == 0 || length >= needed) {
    return "";
  }
  return std::string(buffer.data(), length);
}

bool ChangeCurrentDirectory(const std::string& path) {
  return SetCurrentDirectoryA(path.c_str()) != 0;
}

}  // namespace platform
