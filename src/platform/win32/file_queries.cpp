// Win32 backend: questions about files, through their attributes.
#include "platform/file_queries.h"

#include <windows.h>

namespace platform {

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace platform
