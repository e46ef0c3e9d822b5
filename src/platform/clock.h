// The local wall clock.
#pragma once

namespace platform {

struct LocalDateTime {
  int year = 0;  // four digits
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

LocalDateTime CurrentLocalTime();

}  // namespace platform
