// keldprepc.exe's entry point.
#include <cstdio>
#include <string>
#include <vector>

#include "console/console_program.h"
#include "platform/console_input.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  // A password piped in may be UTF-16, which the C library's text mode mangles.
  platform::TakeStandardInputAsBytes();
  console::FileIn in(stdin);
  console::FileOut out(stdout);
  console::FileOut err(stderr);
  return RunConsoleProgram(arguments, in, out, err);
}
