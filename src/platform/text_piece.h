// The piece reader shared by the file backends. It reads a file's bytes as
// the Windows C runtime's text mode delivers them: a CR LF pair arrives as
// "\n", a lone CR as itself, and the text ends at the first Ctrl-Z. A piece is
// one line through its "\n", or its first maxChars characters when it is
// longer. The bytes are read a block at a time and each piece is copied out
// of the block once, with the line ends folded on the way.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

class TextPieceReader {
 public:
  // readRaw(to, room) puts up to room bytes of the file at to and returns how
  // many; 0 only at the end of the file or on a read error.
  template <typename ReadRaw>
  bool Read(std::size_t maxChars, std::string& piece, ReadRaw readRaw) {
    piece.clear();
    while (piece.size() < maxChars) {
      if (!Available(readRaw)) {
        return !piece.empty();
      }
      const char* start = block_.data() + next_;
      const std::size_t left = textEnd_ - next_;
      const std::size_t room = maxChars - piece.size();
      // The "\n" may stand one place past the room when a CR before it
      // folds into it.
      const std::size_t window = room >= left ? left : room + 1;  // no overflow for a whole line
      if (const void* found = std::memchr(start, '\n', window)) {
        const std::size_t lineEnd =
            static_cast<std::size_t>(static_cast<const char*>(found) - start);
        // The rest of the line, at most room characters as the window is no
        // wider, with its end; a line of exactly maxChars characters keeps
        // its end in this piece too.
        const std::size_t chars = lineEnd > 0 && start[lineEnd - 1] == '\r' ? lineEnd - 1 : lineEnd;
        piece.append(start, chars);
        piece.push_back('\n');
        next_ += lineEnd + 1;
        return true;
      }
      if (left > room) {
        piece.append(start, room);
        next_ += room;
        break;
      }
      // All that is left joins the piece, but a CR at the very end waits for
      // the next block, which may begin with its LF.
      const std::size_t taken = start[left - 1] == '\r' && MoreMayCome() ? left - 1 : left;
      piece.append(start, taken);
      next_ += taken;
    }
    // The piece is full; a line of exactly maxChars characters keeps its end.
    if (Available(readRaw)) {
      if (block_[next_] == '\n') {
        piece.push_back('\n');
        next_ += 1;
      } else if (block_[next_] == '\r' && next_ + 1 < textEnd_ && block_[next_ + 1] == '\n') {
        piece.push_back('\n');
        next_ += 2;
      }
    }
    return !piece.empty();
  }

 private:
  static constexpr std::size_t kBlockChars = 64 * 1024;

  // Bytes beyond this block may still follow: no Ctrl-Z in it, and the file
  // has not ended.
  bool MoreMayCome() const { return textEnd_ == end_ && !rawEnded_; }

  // Whether text is left to deliver, reading the next block when none is, or
  // when only a CR is left whose LF may follow.
  template <typename ReadRaw>
  bool Available(ReadRaw& readRaw) {
    for (;;) {
      const std::size_t left = textEnd_ - next_;
      if (left > 1 || (left == 1 && (block_[next_] != '\r' || !MoreMayCome()))) {
        return true;
      }
      if (!MoreMayCome()) {
        return false;
      }
      Refill(readRaw);
    }
  }

  // The next block after the bytes still left in this one; the text ends at
  // its first Ctrl-Z.
  template <typename ReadRaw>
  void Refill(ReadRaw& readRaw) {
    const std::size_t kept = end_ - next_;
    block_.resize(kBlockChars);
    std::memmove(block_.data(), block_.data() + next_, kept);
    const std::size_t got = readRaw(block_.data() + kept, block_.size() - kept);
    rawEnded_ = got == 0;
    next_ = 0;
    end_ = kept + got;
    const void* ctrlZ = std::memchr(block_.data(), kCtrlZ, end_);
    textEnd_ = ctrlZ != nullptr
                   ? static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - block_.data())
                   : end_;
  }

  static constexpr char kCtrlZ = 0x1A;

  std::vector<char> block_;
  std::size_t next_ = 0;     // first byte not yet delivered
  std::size_t textEnd_ = 0;  // end of the text in the block: its end or a Ctrl-Z
  std::size_t end_ = 0;      // end of the bytes read into the block
  bool rawEnded_ = false;
};

}  // namespace platform
