// What a program under Wine learns of its drives: for each drive letter given,
// one line "E: free=N total=N fixed=1", the free bytes as the product's own
// backend reports them, the size and whether it is a fixed disk from the same
// Win32 query and GetDriveTypeA.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/drive_space.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char letter = argv[i][0];
    const std::string root = std::string(1, letter) + ":\\";
    ULARGE_INTEGER available;
    ULARGE_INTEGER total;
    ULARGE_INTEGER free;
    if (!GetDiskFreeSpaceExA(root.c_str(), &available, &total, &free)) {
      std::printf("%c: not a drive\n", letter);
      continue;
    }
    const int number = (letter | 0x20) - 'a' + 1;
    std::printf("%c: free=%lld total=%llu fixed=%d\n", letter,
                static_cast<long long>(platform::DriveFreeBytes(number)),
                static_cast<unsigned long long>(total.QuadPart),
                GetDriveTypeA(root.c_str()) == DRIVE_FIXED ? 1 : 0);
  }
  return 0;
}
