// Win32 backend: the console's input mode without ENABLE_ECHO_INPUT while the
// line is read, then as it was.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/console_input.h"

namespace platform {

bool StandardInputIsConsole() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

void TakeStandardInputAsBytes() {
  _setmode(_fileno(stdin), _O_BINARY);
}

bool ReadLineWithoutEcho(const std::string& prompt, std::string& line) {
  line.clear();
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (!GetConsoleMode(input, &mode)) {
    return false;
  }
  std::fputs(prompt.c_str(), stderr);
  std::fflush(stderr);
  SetConsoleMode(input, (mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT |
                            ENABLE_PROCESSED_INPUT);
  bool read = false;
  for (;;) {
    char c = 0;
    DWORD count = 0;
    if (!ReadConsoleA(input, &c, 1, &count, nullptr) || count == 0) {
      break;
    }
    read = true;
    if (c == '\n') {
      break;
    }
    if (c != '\r') {
      line += c;
    }
  }
  SetConsoleMode(input, mode);
  std::fputs("\n", stderr);
  return read;
}

}  // namespace platform
