// Win32 backend of the process starts: CreateProcessA and CloseHandle. The
// start-up information is each program's own (process_start_windowed.cpp,
// process_start_console.cpp), and so is the wait (process_wait_windowed.cpp,
// process_wait_console.cpp).
#include <windows.h>

#include <vector>

#include "platform/child_process.h"
#include "platform/win32/process_start.h"

namespace platform {

namespace {

// Windows drops trailing blanks from a file name ("c:\svrORCL.bat " names
// c:\svrORCL.bat), but Wine decides whether the program is a batch file from
// the name's last characters and refuses "c:\svrORCL.bat " as a bad program
// (error 193): the name is given without them, which names the same file.
std::string WithoutTrailingBlanks(const std::string& name) {
  const std::size_t end = name.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

}  // namespace

namespace win32 {

bool CreateChild(const std::string& applicationName, const std::string& commandLine,
                 STARTUPINFOA& startup, StartedProcess& started) {
  const std::string program = WithoutTrailingBlanks(applicationName);
  // CreateProcessA may write into the command line: it gets a copy of its own.
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  startup.cb = sizeof startup;  // 68 in a 32-bit process
  PROCESS_INFORMATION process;
  ZeroMemory(&process, sizeof process);
  if (!CreateProcessA(program.empty() ? nullptr : program.c_str(), line.data(), nullptr, nullptr,
                      TRUE, CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup, &process)) {
    return false;
  }
  started.process = reinterpret_cast<std::uintptr_t>(process.hProcess);
  started.thread = reinterpret_cast<std::uintptr_t>(process.hThread);
  return true;
}

}  // namespace win32

void CloseProcessHandle(std::uintptr_t handle) {
  if (handle != 0) {
    CloseHandle(reinterpret_cast<HANDLE>(handle));
  }
}

}  // namespace platform
