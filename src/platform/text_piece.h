// The piece reader shared by the file backends: one line through its "\n",
// or its first maxChars characters when it is longer. nextChar returns the
// next character as text mode delivers it, or EOF; putBack returns one.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace platform {

template <typename NextChar, typename PutBack>
bool ReadTextPiece(std::size_t maxChars, std::string& piece, NextChar nextChar, PutBack putBack) {
  piece.clear();
  int c = EOF;
  while (piece.size() < maxChars && (c = nextChar()) != EOF) {
    piece.push_back(static_cast<char>(c));
    if (c == '\n') {
      return true;
    }
  }
  if (piece.size() == maxChars) {
    // A line of exactly maxChars characters keeps its line end in this piece.
    c = nextChar();
    if (c == '\n') {
      piece.push_back('\n');
    } else if (c != EOF) {
      putBack(c);
    }
  }
  return !piece.empty();
}

}  // namespace platform
