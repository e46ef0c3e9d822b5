// Test control of the console's stop requests: the test presses Ctrl+C.
#pragma once

namespace platform::fake {

struct FakeConsoleStop {
  void (*onRequest)() = nullptr;  // what the program asked to be called
  bool finished = false;          // FinishStopRequests was called
};

FakeConsoleStop& ConsoleStop();
// Ctrl+C: calls the program's handler, as the system's thread would.
void PressCtrlC();

}  // namespace platform::fake
