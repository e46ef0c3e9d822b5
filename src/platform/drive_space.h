// How much room a drive has left.
#pragma once

#include <cstdint>

namespace platform {

// Bytes available to the program on the drive numbered 1 for A, 2 for B, ...
// 26 for Z; -1 when the drive cannot be queried.
std::int64_t DriveFreeBytes(int driveNumber);

}  // namespace platform
