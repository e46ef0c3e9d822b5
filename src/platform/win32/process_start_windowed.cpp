// The window's program starts a utility or batch with its window shown and
// nothing else given: the new program gets a console of its own.
#include <windows.h>

#include "platform/child_process.h"
#include "platform/win32/process_start.h"

namespace platform {

bool StartProcess(const std::string& applicationName, const std::string& commandLine,
                  StartedProcess& started) {
  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOW;
  return win32::CreateChild(applicationName, commandLine, startup, started);
}

}  // namespace platform
