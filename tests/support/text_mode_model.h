// A plain model of reading a file in the Windows C runtime's text mode, to
// check the block-wise piece reader against: the whole text first, then the
// pieces cut from it. And the reader itself driven over bytes in memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_piece.h"

namespace testing_support {

// The characters text mode delivers: CR LF becomes "\n", a lone CR stays, and
// the text ends at the first Ctrl-Z.
inline std::string TextModeCharacters(std::string_view bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\x1A'; ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      continue;
    }
    text.push_back(bytes[i]);
  }
  return text;
}

// The pieces: each line through its "\n", or its first maxChars characters;
// a piece cut at maxChars takes the "\n" that follows it at once.
inline std::vector<std::string> TextModePieces(std::string_view bytes, std::size_t maxChars) {
  const std::string text = TextModeCharacters(bytes);
  std::vector<std::string> pieces;
  std::size_t at = 0;
  while (at < text.size()) {
    std::string piece;
    const auto ended = [&] { return !piece.empty() && piece.back() == '\n'; };
    while (at < text.size() && piece.size() < maxChars && !ended()) {
      piece.push_back(text[at++]);
    }
    if (!ended() && at < text.size() && text[at] == '\n') {
      piece.push_back(text[at++]);
    }
    if (piece.empty()) {
      break;  // maxChars 0 and no line end to take
    }
    pieces.push_back(piece);
  }
  return pieces;
}

// All pieces the program's reader cuts from the bytes, the file giving at most
// chunk bytes a read; leftOver tells whether the last, failed read left
// anything in the piece.
inline std::vector<std::string> PiecesReadInChunks(std::string_view bytes, std::size_t maxChars,
                                                   std::size_t chunk, bool* leftOver = nullptr) {
  platform::TextPieceReader reader;
  std::size_t offset = 0;
  const auto readRaw = [&](char* to, std::size_t room) {
    const std::size_t n = std::min({room, chunk, bytes.size() - offset});
    std::memcpy(to, bytes.data() + offset, n);
    offset += n;
    return n;
  };
  std::vector<std::string> pieces;
  std::string piece;
  while (reader.Read(maxChars, piece, readRaw)) {
    pieces.push_back(piece);
  }
  if (leftOver != nullptr) {
    *leftOver = !piece.empty();
  }
  return pieces;
}

}  // namespace testing_support
