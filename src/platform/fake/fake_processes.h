// Test control of the fake process starts: nothing is started; every call is
// recorded, and the test decides what the started "program" does.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::fake {

struct ProcessCall {
  std::string what;  // "start", "close", "wait"
  std::string applicationName;  // start
  std::string commandLine;      // start
  std::uintptr_t handle = 0;    // close, wait
  unsigned long milliseconds = 0;  // wait
};

struct FakeProcesses {
  std::vector<ProcessCall> calls;
  // Decides whether a start succeeds (true when absent). Runs before the
  // start is recorded as successful.
  std::function<bool(const ProcessCall&)> onStart;
  // What the program does while it is waited for (write a spool file...).
  // Its result is what the wait answers (true when absent: it ended).
  std::function<bool(const ProcessCall& start)> onRun;
  // Handles not closed yet.
  std::vector<std::uintptr_t> open;
};

FakeProcesses& Processes();
// Forgets calls and hooks.
void ResetProcesses();

}  // namespace platform::fake
