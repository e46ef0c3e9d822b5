// Fake backend: drives with the free space the test says.
#include <map>

#include "platform/drive_space.h"
#include "platform/fake/fake_drive_space.h"

namespace platform {
namespace {

struct Drives {
  std::map<int, std::int64_t> free;
  std::vector<int> queries;
};

Drives& State() {
  static Drives drives;
  return drives;
}

}  // namespace

namespace fake {

void SetDriveFreeBytes(int driveNumber, std::int64_t bytes) {
  State().free[driveNumber] = bytes;
}

void ResetDrives() {
  State() = Drives{};
}

const std::vector<int>& DriveQueries() {
  return State().queries;
}

}  // namespace fake

std::int64_t DriveFreeBytes(int driveNumber) {
  State().queries.push_back(driveNumber);
  const auto found = State().free.find(driveNumber);
  return found == State().free.end() ? -1 : found->second;
}

}  // namespace platform
