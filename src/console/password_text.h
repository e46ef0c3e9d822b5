// The first line of a password file or of standard input, read as a password:
// a byte order mark says how it is written (UTF-8, UTF-16 little or big
// endian, what PowerShell's ">" writes), none means the system's ANSI code
// page; the line end and trailing blanks, tabs and carriage returns are no
// part of it. Pure:
// bytes in, text out; putting Unicode into the code page is the caller's.
#pragma once

#include <string>

// The length in bytes of the first line with its line end; npos while the
// bytes hold no complete line yet.
std::size_t FirstLineLength(const std::string& bytes);

struct PasswordText {
  bool unicode = false;  // written with a byte order mark: see wide
  std::string ansi;      // without one: the bytes of the code page
  std::u16string wide;   // with one: the characters
  std::string problem;   // not empty: no password can be taken, and why
};

// The password on the first line of the bytes (all of them when there is no
// line end).
PasswordText DecodePasswordLine(const std::string& bytes);
