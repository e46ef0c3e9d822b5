// The piece reader against a plain model of text mode, with the file's bytes
// arriving in reads of every small size: a CR LF pair, a lone CR, a Ctrl-Z or
// a cut at maxChars must come out the same wherever a read ends.
#include "platform/text_piece.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/text_mode_model.h"

namespace {

using testing_support::TextModePieces;

std::vector<std::string> ReadInChunks(const std::string& bytes, std::size_t maxChars,
                                      std::size_t chunk) {
  bool leftOver = false;
  std::vector<std::string> pieces =
      testing_support::PiecesReadInChunks(bytes, maxChars, chunk, &leftOver);
  EXPECT_FALSE(leftOver);
  return pieces;
}

TEST(TextPieceReader, FoldsAndCutsAsTextModeWhereverAReadEnds) {
  const std::string cases[] = {
      "a\r\nb\r\n",
      "\r\n\r\n\r\n",
      "abc\r\nd",
      "abc\r\r\nd\r",
      "\r",
      "\r\r",
      "\n\r",
      "ab\rcd\r\n",
      "abcd\r\n\x1A"
      "ef\r\n",
      "ab\r\x1A\n",
      "\x1A"
      "abc",
      "abcdef\n",
      "abc\rd",
      "abcd\r\n",
      "a\nb\rc\r\n\r\n",
  };
  for (const std::string& bytes : cases) {
    for (std::size_t maxChars = 1; maxChars <= 5; ++maxChars) {
      for (std::size_t chunk = 1; chunk <= 4; ++chunk) {
        EXPECT_EQ(ReadInChunks(bytes, maxChars, chunk), TextModePieces(bytes, maxChars))
            << "bytes " << testing::PrintToString(bytes) << ", maxChars " << maxChars
            << ", reads of " << chunk;
      }
    }
  }
}

TEST(TextPieceReader, RandomTextsOfLineEndsMatchTheModel) {
  std::mt19937 random(20261213);
  const char alphabet[] = {'a', 'b', '\r', '\n', '\x1A'};
  std::discrete_distribution<int> pick({30, 10, 25, 25, 1});
  for (int round = 0; round < 3000; ++round) {
    std::string bytes(random() % 40, 'a');
    for (char& c : bytes) {
      c = alphabet[pick(random)];
    }
    const std::size_t maxChars = 1 + random() % 8;
    const std::size_t chunk = 1 + random() % 5;
    ASSERT_EQ(ReadInChunks(bytes, maxChars, chunk), TextModePieces(bytes, maxChars))
        << "bytes " << testing::PrintToString(bytes) << ", maxChars " << maxChars << ", reads of "
        << chunk;
  }
}

// The model itself, on cases whose pieces are plain to see.
TEST(TextPieceReader, ModelCutsAsDocumented) {
  EXPECT_EQ(TextModePieces("abc\r\nd\r\n", 3), (std::vector<std::string>{"abc\n", "d\n"}));
  EXPECT_EQ(TextModePieces("abcdefgh\r\n", 3), (std::vector<std::string>{"abc", "def", "gh\n"}));
  EXPECT_EQ(TextModePieces("lone\rcr\r\n", 10), (std::vector<std::string>{"lone\rcr\n"}));
  EXPECT_EQ(TextModePieces("stop\x1Ahere", 10), (std::vector<std::string>{"stop"}));
}

}  // namespace
