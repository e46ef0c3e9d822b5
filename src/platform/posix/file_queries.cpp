// Native backend: questions about files, through stat.
#include "platform/file_queries.h"

#include <sys/stat.h>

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
