// The words a tnsnames.ora line is looked at for, and where each first stands.
#pragma once

#include <cstddef>
#include <string_view>

// Where each word first stands in a line, from 1 as Pos counts; 0 when it is
// absent. The search is as plain as Pos: a word counts wherever it stands,
// inside another word too.
struct LineWords {
  std::size_t description = 0;  // "DESCRIPTION"
  std::size_t serviceName = 0;  // "SERVICE_NAME"
  std::size_t sid = 0;          // "SID"
  std::size_t host = 0;         // "HOST"
  std::size_t port = 0;         // "PORT"
  std::size_t brackets = 0;     // "))"
};

// One pass over the line for all the words: the reader looks at every line
// of a file that may hold thousands of aliases.
LineWords FindWords(std::string_view line);
