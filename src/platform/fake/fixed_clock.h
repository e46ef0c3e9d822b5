// Test control of the fake clock: CurrentLocalTime returns what was set last.
#pragma once

#include "platform/clock.h"

namespace platform::fake {

void SetLocalTime(const LocalDateTime& time);

}  // namespace platform::fake
