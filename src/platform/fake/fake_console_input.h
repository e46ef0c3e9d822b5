// Test control of the console input: whether standard input counts as a
// console, and the lines typed there.
#pragma once

#include <string>
#include <vector>

namespace platform::fake {

struct FakeConsole {
  bool isConsole = false;
  std::vector<std::string> typedLines;  // given one by one; none left: nothing read
  std::vector<std::string> prompts;     // every prompt shown
};

FakeConsole& Console();

}  // namespace platform::fake
