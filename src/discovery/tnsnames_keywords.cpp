#include "discovery/tnsnames_keywords.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

struct Keyword {
  std::string_view word;
  std::size_t LineWords::*found;
};

constexpr std::array<Keyword, 6> kKeywords{{
    {"DESCRIPTION", &LineWords::description},
    {"SERVICE_NAME", &LineWords::serviceName},
    {"SID", &LineWords::sid},
    {"HOST", &LineWords::host},
    {"PORT", &LineWords::port},
    {"))", &LineWords::brackets},
}};

// For each character, the keywords (as bits) that have it at position at.
// A position can start a keyword only where both its first two characters
// fit; every keyword has at least two.
using KeywordBits = std::array<std::uint8_t, 256>;

constexpr KeywordBits CharacterBits(std::size_t at) {
  KeywordBits bits{};
  for (std::size_t k = 0; k < kKeywords.size(); ++k) {
    bits[static_cast<unsigned char>(kKeywords[k].word[at])] |= static_cast<std::uint8_t>(1U << k);
  }
  return bits;
}

constexpr KeywordBits kFirst = CharacterBits(0);
constexpr KeywordBits kSecond = CharacterBits(1);

// Takes keyword K at the position when it stands there whole and has not
// been found before. K is a constant so that the comparison is a few plain
// loads instead of a call.
template <std::size_t K>
void TakeWord(std::string_view line, std::size_t at, LineWords& words) {
  constexpr std::string_view word = kKeywords[K].word;
  std::size_t& found = words.*kKeywords[K].found;
  if (found == 0 && line.size() - at >= word.size() &&
      std::memcmp(line.data() + at, word.data(), word.size()) == 0) {
    found = at + 1;
  }
}

// A position whose first two characters are those of the keywords in bits.
void TakeWords(std::string_view line, std::size_t at, unsigned bits, LineWords& words) {
  static_assert(kKeywords.size() == 6);
  for (; bits != 0; bits &= bits - 1) {
    switch (std::countr_zero(bits)) {
      case 0:
        TakeWord<0>(line, at, words);
        break;
      case 1:
        TakeWord<1>(line, at, words);
        break;
      case 2:
        TakeWord<2>(line, at, words);
        break;
      case 3:
        TakeWord<3>(line, at, words);
        break;
      case 4:
        TakeWord<4>(line, at, words);
        break;
      default:
        TakeWord<5>(line, at, words);
        break;
    }
  }
}

// Sixteen characters side by side; the compiler uses the processor's vector
// registers where it has them and plain code where it has not.
using Block = std::uint8_t __attribute__((vector_size(16)));
constexpr std::size_t kBlockChars = sizeof(Block);

// For each of the sixteen positions from text, 0xFF in its byte when its
// character and the next are the first two of a keyword, else 0; as two
// 64-bit halves, the first position in the lowest byte. Reads 17 characters.
struct BlockStarts {
  std::uint64_t halves[2];
};
static_assert(std::endian::native == std::endian::little, "lane order of BlockStarts");

BlockStarts PossibleStarts(const char* text) {
  Block first;
  Block second;
  std::memcpy(&first, text, kBlockChars);
  std::memcpy(&second, text + 1, kBlockChars);
  Block starts{};
  for (const Keyword& keyword : kKeywords) {
    starts |= (first == static_cast<std::uint8_t>(keyword.word[0])) &
              (second == static_cast<std::uint8_t>(keyword.word[1]));
  }
  BlockStarts result;
  std::memcpy(result.halves, &starts, sizeof(result.halves));
  return result;
}

}  // namespace

LineWords FindWords(std::string_view line) {
  LineWords words;
  if (line.size() <= kBlockChars) {
    // Too short for a block: a position at a time.
    for (std::size_t at = 0; at + 1 < line.size(); ++at) {
      const unsigned bits = kFirst[static_cast<unsigned char>(line[at])] &
                            kSecond[static_cast<unsigned char>(line[at + 1])];
      if (bits != 0) {
        TakeWords(line, at, bits, words);
      }
    }
    return words;
  }
  // Blocks read one character past their last position, so the last block
  // ends with the line and may overlap the one before. A place looked at
  // twice changes nothing: a word found there is already taken.
  const std::size_t lastBlockAt = line.size() - kBlockChars - 1;
  for (std::size_t at = 0;; at = std::min(at + kBlockChars, lastBlockAt)) {
    const BlockStarts starts = PossibleStarts(line.data() + at);
    for (std::size_t half = 0; half < 2; ++half) {
      for (std::uint64_t bytes = starts.halves[half]; bytes != 0;) {
        const std::size_t lane = static_cast<std::size_t>(std::countr_zero(bytes)) / 8;
        bytes &= ~(std::uint64_t{0xFF} << (lane * 8));
        const std::size_t position = at + half * 8 + lane;
        TakeWords(line, position,
                  kFirst[static_cast<unsigned char>(line[position])] &
                      kSecond[static_cast<unsigned char>(line[position + 1])],
                  words);
      }
    }
    if (at == lastBlockAt) {
      return words;
    }
  }
}
