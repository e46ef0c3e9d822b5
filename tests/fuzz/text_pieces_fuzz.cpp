// libFuzzer target: the text-mode piece reader that every file of outside
// text goes through, against the plain model, with the file's bytes arriving
// in reads of a size the input chooses.
//
// Input: maxChars (one byte, 1 to 256), the size of a read (one byte, 1 to
// 256), then the file's bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "support/text_mode_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 0;
  }
  const std::size_t maxChars = 1 + static_cast<std::size_t>(data[0]);
  const std::size_t chunk = 1 + static_cast<std::size_t>(data[1]);
  const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

  bool leftOver = false;
  const std::vector<std::string> pieces =
      testing_support::PiecesReadInChunks(bytes, maxChars, chunk, &leftOver);
  FUZZ_CHECK(!leftOver);
  for (const std::string& piece : pieces) {
    FUZZ_CHECK(!piece.empty() && piece.size() <= maxChars + 1);
  }
  FUZZ_CHECK(pieces == testing_support::TextModePieces(bytes, maxChars));
  return 0;
}
