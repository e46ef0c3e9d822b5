// Native backend: the terminal's echo switched off while the line is read.
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "platform/console_input.h"

namespace platform {

bool StandardInputIsConsole() {
  return isatty(STDIN_FILENO) == 1;
}

void TakeStandardInputAsBytes() {
  // The C library reads bytes as they are here.
}

bool ReadLineWithoutEcho(const std::string& prompt, std::string& line) {
  line.clear();
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) {
    return false;
  }
  std::fputs(prompt.c_str(), stderr);
  std::fflush(stderr);
  termios quiet = saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  const bool read = static_cast<bool>(std::getline(std::cin, line));
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
  std::fputs("\n", stderr);
  return read;
}

}  // namespace platform
