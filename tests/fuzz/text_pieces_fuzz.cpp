// libFuzzer target: the text-mode piece reader that every file of outside
// text goes through, against the plain model, with the file's bytes arriving
// in reads of a size the input chooses.
//
// Input: maxChars (one byte, 1 to 256), the size of a read (one byte, 1 to
// 256), then the file's bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/text_piece.h"
#include "support/text_mode_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 0;
  }
  const std::size_t maxChars = 1 + static_cast<std::size_t>(data[0]);
  const std::size_t chunk = 1 + static_cast<std::size_t>(data[1]);
  const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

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
    FUZZ_CHECK(!piece.empty() && piece.size() <= maxChars + 1);
    pieces.push_back(piece);
  }
  FUZZ_CHECK(piece.empty());
  FUZZ_CHECK(pieces == testing_support::TextModePieces(bytes, maxChars));
  return 0;
}
