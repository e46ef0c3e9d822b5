// keldprepc.exe's entry point.
#include <iostream>
#include <string>
#include <vector>

#include "console/console_program.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return RunConsoleProgram(arguments, std::cin, std::cout, std::cerr);
}
