// The wait for a started program in the console program, which has no
// windows to serve: a plain wait, so that the program needs nothing of the
// window system (under Wine, loading it costs more than the whole run's own
// work).
#include <windows.h>

#include "platform/child_process.h"

namespace platform {

bool WaitForProcess(std::uintptr_t process, unsigned long milliseconds) {
  return WaitForSingleObject(reinterpret_cast<HANDLE>(process), milliseconds) == WAIT_OBJECT_0;
}

}  // namespace platform
