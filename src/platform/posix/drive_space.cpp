// Native backend: the free space of a drive is that of the folder standing for
// it under the drive root (drive_path.h).
#include <sys/statvfs.h>

#include <string>

#include "platform/drive_space.h"
#include "platform/posix/drive_path.h"

namespace platform {

std::int64_t DriveFreeBytes(int driveNumber) {
  const char* root = std::getenv("KELDPREP_DRIVE_ROOT");
  if (driveNumber < 1 || driveNumber > 26 || root == nullptr || *root == '\0') {
    return -1;
  }
  const std::string folder =
      posix::HostFilePath(std::string(1, static_cast<char>('A' + driveNumber - 1)) + ":\\");
  struct statvfs status;
  if (statvfs(folder.c_str(), &status) != 0) {
    return -1;
  }
  return static_cast<std::int64_t>(status.f_bavail) * static_cast<std::int64_t>(status.f_frsize);
}

}  // namespace platform
