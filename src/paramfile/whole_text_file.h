// A text file read or written as a whole, in the target's text mode.
#pragma once

#include <string>

// The whole text ("\n" line ends); false when the file cannot be opened or a
// read fails before its end.
bool ReadWholeTextFile(const std::string& path, std::string& text);

// Writes the text beside the file and moves it into place in one step, so
// that under its own name there is always a whole file: the old one or the
// new one. A read-only file is replaced too (as creating it anew would); a
// missing one is created. False, with the old file untouched, on failure.
bool ReplaceWholeTextFile(const std::string& path, const std::string& text);
