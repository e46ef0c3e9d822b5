// Fake backend: no console; the test presses the keys.
#include "platform/console_stop.h"

#include "platform/fake/fake_console_stop.h"

namespace platform {
namespace fake {

FakeConsoleStop& ConsoleStop() {
  static FakeConsoleStop stop;
  return stop;
}

void PressCtrlC() {
  if (ConsoleStop().onRequest != nullptr) {
    ConsoleStop().onRequest();
  }
}

}  // namespace fake

void WatchStopRequests(void (*onRequest)()) {
  fake::ConsoleStop().onRequest = onRequest;
  fake::ConsoleStop().finished = false;
}

void FinishStopRequests() {
  fake::ConsoleStop().finished = true;
}

}  // namespace platform
