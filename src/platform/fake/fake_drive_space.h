// Test control of the fake drives: each drive has the free space the test
// gives it; a drive never given any cannot be queried (-1).
#pragma once

#include <cstdint>
#include <vector>

namespace platform::fake {

void SetDriveFreeBytes(int driveNumber, std::int64_t bytes);
// Forgets every drive and every query.
void ResetDrives();
// The drive numbers asked for, in order.
const std::vector<int>& DriveQueries();

}  // namespace platform::fake
