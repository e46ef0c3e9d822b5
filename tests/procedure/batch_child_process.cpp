// Test-side process backend for native 8.0.4 runs: the two-line batch file the
// procedure writes ("SET %ORACLE_SID=..." and the svrmgr30 line) is carried
// out as cmd would: the variable set for the program, then the program (a
// native stand-in utility at its drive path) started and waited for. Nothing
// else can be started.
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "platform/posix/drive_path.h"

extern char** environ;

namespace platform {
namespace {

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \r\n");
  if (first == std::string::npos) {
    return "";
  }
  return text.substr(first, text.find_last_not_of(" \r\n") - first + 1);
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream stream(line);
  for (std::string word; stream >> word;) {
    words.push_back(word);
  }
  return words;
}

}  // namespace

bool StartProcess(const std::string& applicationName, const std::string& commandLine,
                  StartedProcess& started) {
  std::string program = Trim(applicationName);
  if (program.empty() && !Words(commandLine).empty()) {
    program = Words(commandLine).front();
  }
  if (program.size() < 4 || program.substr(program.size() - 4) != ".bat") {
    errno = ENOEXEC;
    return false;
  }
  std::ifstream batch(posix::HostFilePath(program));
  if (!batch) {
    return false;
  }
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    environment.push_back(*entry);
  }
  std::vector<std::string> command;
  for (std::string line; std::getline(batch, line);) {
    line = Trim(line);
    if (line.rfind("SET ", 0) == 0) {
      std::string assignment = line.substr(4);
      // A lone "%" in a batch line is dropped by cmd.
      if (!assignment.empty() && assignment.front() == '%') {
        assignment.erase(0, 1);
      }
      environment.push_back(assignment);
    } else if (!line.empty()) {
      command = Words(line);
    }
  }
  if (command.empty()) {
    return false;
  }
  const std::string path = posix::HostFilePath(command.front());
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (std::size_t i = 1; i < command.size(); ++i) {
    argv.push_back(command[i].data());
  }
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& entry : environment) {
    envp.push_back(entry.data());
  }
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), envp.data());
  if (error != 0) {
    errno = error;
    return false;
  }
  started.process = static_cast<std::uintptr_t>(pid);
  started.thread = 0;
  return true;
}

void CloseProcessHandle(std::uintptr_t) {}

bool WaitForProcess(std::uintptr_t process, unsigned long milliseconds) {
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(static_cast<pid_t>(process), &status, WNOHANG);
    if (done != 0) {
      return true;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if ((now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000 >=
        static_cast<long long>(milliseconds)) {
      return false;
    }
    const timespec pause{0, 5 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
}

}  // namespace platform
