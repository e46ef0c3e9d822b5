// keldprepc.exe's entry point.
#include <cstdio>
#include <string>
#include <vector>

#include "console/console_program.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  console::FileIn in(stdin);
  console::FileOut out(stdout);
  console::FileOut err(stderr);
  return RunConsoleProgram(arguments, in, out, err);
}
