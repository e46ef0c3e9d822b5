// Fake backend of the process starts: records each call and lets the test
// play the program (see fake_processes.h).
#include <algorithm>

#include "platform/child_process.h"
#include "platform/fake/fake_processes.h"

namespace platform {
namespace fake {

FakeProcesses& Processes() {
  static FakeProcesses processes;
  return processes;
}

void ResetProcesses() {
  Processes() = FakeProcesses{};
}

}  // namespace fake

namespace {

std::uintptr_t nextHandle = 100;

// The start that made a process handle.
const fake::ProcessCall* StartOf(std::uintptr_t process) {
  for (const fake::ProcessCall& call : fake::Processes().calls) {
    if (call.what == "start" && call.handle == process) {
      return &call;
    }
  }
  return nullptr;
}

}  // namespace

bool StartProcess(const std::string& applicationName, const std::string& commandLine,
                  StartedProcess& started) {
  fake::FakeProcesses& fakes = fake::Processes();
  fake::ProcessCall call{"start", applicationName, commandLine, 0, 0};
  if (fakes.onStart && !fakes.onStart(call)) {
    fakes.calls.push_back(call);
    return false;
  }
  started.process = nextHandle++;
  started.thread = nextHandle++;
  call.handle = started.process;
  fakes.calls.push_back(call);
  fakes.open.push_back(started.process);
  fakes.open.push_back(started.thread);
  return true;
}

void CloseProcessHandle(std::uintptr_t handle) {
  if (handle == 0) {
    return;
  }
  fake::FakeProcesses& fakes = fake::Processes();
  fakes.calls.push_back({"close", "", "", handle, 0});
  fakes.open.erase(std::remove(fakes.open.begin(), fakes.open.end(), handle), fakes.open.end());
}

bool WaitForProcess(std::uintptr_t process, unsigned long milliseconds) {
  fake::FakeProcesses& fakes = fake::Processes();
  fakes.calls.push_back({"wait", "", "", process, milliseconds});
  const fake::ProcessCall* start = StartOf(process);
  if (fakes.onRun && start != nullptr) {
    const fake::ProcessCall copy = *start;
    return fakes.onRun(copy);
  }
  return true;
}

}  // namespace platform
