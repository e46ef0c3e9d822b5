// The piece reader shared by the file backends: one line through its "\n",
// or its first maxChars characters when it is longer. It cuts pieces from a
// block of text as text mode delivers it, so a file is read a block at a time
// and never a character at a time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

class TextPieceReader {
 public:
  // fill(to, room) puts up to room characters of the text at to, as text mode
  // delivers them, and returns how many; 0 only at the end of the text or on
  // a read error.
  template <typename Fill>
  bool Read(std::size_t maxChars, std::string& piece, Fill fill) {
    piece.clear();
    while (piece.size() < maxChars) {
      if (next_ == end_ && !Refill(fill)) {
        return !piece.empty();
      }
      const char* start = block_.data() + next_;
      const std::size_t room = std::min(maxChars - piece.size(), end_ - next_);
      const void* lineEnd = std::memchr(start, '\n', room);
      const std::size_t taken =
          lineEnd != nullptr ? static_cast<const char*>(lineEnd) - start + 1 : room;
      piece.append(start, taken);
      next_ += taken;
      if (lineEnd != nullptr) {
        return true;
      }
    }
    // A line of exactly maxChars characters keeps its line end in this piece.
    if (next_ == end_ && !Refill(fill)) {
      return !piece.empty();
    }
    if (block_[next_] == '\n') {
      piece.push_back('\n');
      ++next_;
    }
    return !piece.empty();
  }

 private:
  static constexpr std::size_t kBlockChars = 64 * 1024;

  template <typename Fill>
  bool Refill(Fill& fill) {
    if (ended_) {
      return false;
    }
    block_.resize(kBlockChars);
    next_ = 0;
    end_ = fill(block_.data(), block_.size());
    ended_ = end_ == 0;
    return !ended_;
  }

  std::vector<char> block_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
};

}  // namespace platform
