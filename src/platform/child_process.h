// Outside programs the tool starts and waits for: the Oracle utilities and the
// batch files of "net" commands. Each runs in its own process group with its
// own window shown, with the tool's environment and current directory.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// What a start hands back: the new process and its main thread. Values are
// the system's handles; 0 means none.
struct StartedProcess {
  std::uintptr_t process = 0;
  std::uintptr_t thread = 0;
};

// Starts a program. applicationName may be empty: the program is then the
// first word of commandLine. Handles are inherited. False when the program
// cannot be started (the reason in LastSystemError of file_system.h).
bool StartProcess(const std::string& applicationName, const std::string& commandLine,
                  StartedProcess& started);

// Gives a handle of StartProcess back to the system; 0 is ignored.
void CloseProcessHandle(std::uintptr_t handle);

// Waits for the process to end, at most the given time. True when it ended.
bool WaitForProcess(std::uintptr_t process, unsigned long milliseconds);

}  // namespace platform
