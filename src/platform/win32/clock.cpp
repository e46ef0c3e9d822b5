// Win32 backend: the local clock.
#include "platform/clock.h"

#include <windows.h>

namespace platform {

LocalDateTime CurrentLocalTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

}  // namespace platform
