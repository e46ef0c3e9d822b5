// The process start both programs share: CreateProcessA with handles
// inherited and the program in a process group of its own. How the new
// program's window and standard handles are set up is each program's own
// (process_start_windowed.cpp, process_start_console.cpp).
#pragma once

#include <windows.h>

#include <string>

#include "platform/child_process.h"

namespace platform::win32 {

bool CreateChild(const std::string& applicationName, const std::string& commandLine,
                 STARTUPINFOA& startup, StartedProcess& started);

}  // namespace platform::win32
