// Win32 backend: the free space of a drive, through its root folder.
#include "platform/drive_space.h"

#include <windows.h>

#include <string>

namespace platform {

std::int64_t DriveFreeBytes(int driveNumber) {
  if (driveNumber < 1 || driveNumber > 26) {
    return -1;
  }
  const std::string root = std::string(1, static_cast<char>('A' + driveNumber - 1)) + ":\\";
  ULARGE_INTEGER available;
  ULARGE_INTEGER total;
  ULARGE_INTEGER free;
  if (!GetDiskFreeSpaceExA(root.c_str(), &available, &total, &free)) {
    return -1;
  }
  return static_cast<std::int64_t>(available.QuadPart);
}

}  // namespace platform
