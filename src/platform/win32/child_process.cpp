// Win32 backend of the process starts: CreateProcessA with the program's
// window shown, WaitForSingleObject, CloseHandle.
#include <windows.h>

#include <vector>

#include "platform/child_process.h"

namespace platform {

bool StartProcess(const std::string& applicationName, const std::string& commandLine,
                  StartedProcess& started) {
  // CreateProcessA may write into the command line: it gets a copy of its own.
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;  // 68 in a 32-bit process
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOW;
  PROCESS_INFORMATION process;
  ZeroMemory(&process, sizeof process);
  if (!CreateProcessA(applicationName.empty() ? nullptr : applicationName.c_str(), line.data(),
                      nullptr, nullptr, TRUE, CREATE_NEW_PROCESS_GROUP, nullptr, nullptr,
                      &startup, &process)) {
    return false;
  }
  started.process = reinterpret_cast<std::uintptr_t>(process.hProcess);
  started.thread = reinterpret_cast<std::uintptr_t>(process.hThread);
  return true;
}

void CloseProcessHandle(std::uintptr_t handle) {
  if (handle != 0) {
    CloseHandle(reinterpret_cast<HANDLE>(handle));
  }
}

bool WaitForProcess(std::uintptr_t process, unsigned long milliseconds) {
  return WaitForSingleObject(reinterpret_cast<HANDLE>(process), milliseconds) == WAIT_OBJECT_0;
}

}  // namespace platform
