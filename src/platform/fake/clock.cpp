// Fake backend: a clock that stands still at the time a test sets.
#include "platform/clock.h"

#include "platform/fake/fixed_clock.h"

namespace platform {
namespace {
LocalDateTime fixedTime{2003, 3, 31, 9, 5, 7};
}  // namespace

namespace fake {
void SetLocalTime(const LocalDateTime& time) {
  fixedTime = time;
}
}  // namespace fake

LocalDateTime CurrentLocalTime() {
  return fixedTime;
}

}  // namespace platform
