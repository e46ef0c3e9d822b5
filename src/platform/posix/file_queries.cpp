// Native backend: questions about files, through stat.
#include "platform/file_queries.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "platform/posix/drive_path.h"

namespace platform {

bool FileExists(const std::string& path) {
  struct stat status;
  return stat(posix::HostFilePath(path).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace platform

namespace platform {

bool FindFile(const std::string& path, FoundFile& found) {
  struct stat status;
  if (stat(posix::HostFilePath(path).c_str(), &status) != 0) {
    return false;
  }
  found.isFolder = S_ISDIR(status.st_mode);
  found.size = found.isFolder ? 0 : static_cast<std::uint64_t>(status.st_size);
  return true;
}

bool FolderExists(const std::string& path) {
  struct stat status;
  return stat(posix::HostFilePath(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace platform

namespace platform {

bool ReadFileBytes(const std::string& path, std::size_t maxBytes, std::string& bytes) {
  bytes.clear();
  std::FILE* file = std::fopen(posix::HostFilePath(path).c_str(), "rb");
  if (file == nullptr) {
    return false;
  }
  char block[4096];
  while (bytes.size() < maxBytes) {
    const std::size_t read =
        std::fread(block, 1, std::min(sizeof block, maxBytes - bytes.size()), file);
    bytes.append(block, read);
    if (read == 0) {
      break;
    }
  }
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  return ok;
}

}  // namespace platform
