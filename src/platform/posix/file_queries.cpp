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
