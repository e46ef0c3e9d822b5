// The console the program was started from: whether standard input is an
// interactive console, and a line typed there without echo (for a password).
#pragma once

#include <string>

namespace platform {

// True when standard input is an interactive console, not a file or a pipe.
bool StandardInputIsConsole();

// From now on the C library reads standard input as the bytes that arrive:
// no line ends folded, no end at a Ctrl-Z (a UTF-16 text holds both).
void TakeStandardInputAsBytes();

// Shows the prompt on standard error and reads one line from the console with
// the typed characters not shown; the line end is not part of the line. False
// when nothing could be read (end of input, no console).
bool ReadLineWithoutEcho(const std::string& prompt, std::string& line);

}  // namespace platform
