// Native backend: questions about files, through stat.
#include "platform/file_queries.h"

#include <sys/stat.h>

namespace platform {

bool FileExists(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace platform
