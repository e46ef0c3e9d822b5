// Fake backend: the console is what the test describes.
#include "platform/console_input.h"

#include "platform/fake/fake_console_input.h"

namespace platform {
namespace fake {

FakeConsole& Console() {
  static FakeConsole console;
  return console;
}

}  // namespace fake

bool StandardInputIsConsole() {
  return fake::Console().isConsole;
}

void TakeStandardInputAsBytes() {}

bool ReadLineWithoutEcho(const std::string& prompt, std::string& line) {
  fake::FakeConsole& console = fake::Console();
  console.prompts.push_back(prompt);
  line.clear();
  if (!console.isConsole || console.typedLines.empty()) {
    return false;
  }
  line = console.typedLines.front();
  console.typedLines.erase(console.typedLines.begin());
  return true;
}

}  // namespace platform
