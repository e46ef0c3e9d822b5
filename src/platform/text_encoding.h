// Text between the system's ANSI code page, in which the program keeps every
// text (paths, journal lines, what the server reports), and Unicode, in which
// it exchanges some with the outside (the JSON summary, a password file
// written as UTF-16 or UTF-8).
#pragma once

#include <string>

namespace platform {

// The text, taken in the ANSI code page, as UTF-8.
std::string AnsiToUtf8(const std::string& text);

// UTF-16 code units in the ANSI code page. False when a character has no
// place in it (nothing is replaced by a look-alike).
bool WideToAnsi(const std::u16string& text, std::string& ansi);

}  // namespace platform
