// JSON strings for the console program's summary.
#pragma once

#include <string>

// The text as a JSON string, quotes included. Quotes, backslashes and control
// characters are escaped; valid UTF-8 passes as it is; any other byte (the
// system's ANSI code page) is read as the Latin-1 character of its value, so
// that the output is always valid JSON.
std::string JsonString(const std::string& text);
