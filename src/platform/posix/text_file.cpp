// Native backend: text files that behave as the Windows C runtime's text mode
// does, so that files on disk match the target byte for byte. "\n" is written
// as CR LF; reading folds CR LF to "\n" and stops at a Ctrl-Z.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/native_files.h"
#include "platform/posix/drive_path.h"
#include "platform/text_piece.h"

namespace platform {
namespace {

constexpr char kCtrlZ = 0x1A;

class PosixTextFile : public TextFile {
 public:
  explicit PosixTextFile(std::FILE* file) : file_(file) {}
  ~PosixTextFile() override { std::fclose(file_); }

  bool Write(std::string_view text) override {
    // Line ends become CR LF a block at a time: a long text is never copied
    // whole.
    std::string bytes;
    bytes.reserve(std::min<std::size_t>(text.size() + text.size() / 16, 2 * kRawChars));
    while (!text.empty()) {
      bytes.clear();
      std::size_t used = 0;
      while (used < text.size() && bytes.size() < kRawChars) {
        const std::size_t span = std::min(text.size() - used, kRawChars);
        const void* lineEnd = std::memchr(text.data() + used, '\n', span);
        const std::size_t plain =
            lineEnd != nullptr ? static_cast<const char*>(lineEnd) - (text.data() + used) : span;
        bytes.append(text.data() + used, plain);
        used += plain;
        if (lineEnd != nullptr) {
          bytes.append("\r\n");
          ++used;
        }
      }
      if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        return false;
      }
      text.remove_prefix(used);
    }
    return std::fflush(file_) == 0;
  }

  bool ReadPiece(std::size_t maxChars, std::string& piece) override {
    return reader_.Read(maxChars, piece,
                        [this](char* to, std::size_t room) { return Fill(to, room); });
  }

  bool Failed() const override { return std::ferror(file_) != 0; }

  bool Commit() override { return std::fflush(file_) == 0 && fsync(fileno(file_)) == 0; }

 private:
  // Up to room characters as text mode delivers them: each CR LF pair becomes
  // "\n" (a CR at the end of a block waits for the next one), and the text
  // ends at a Ctrl-Z. 0 only at the end or on a read error.
  std::size_t Fill(char* to, std::size_t room) {
    std::size_t out = 0;
    while (out == 0 && !ended_) {
      const bool loneCrWaits = end_ - next_ == 1 && raw_[next_] == '\r' && !rawEnded_;
      if (next_ == end_ || loneCrWaits) {
        const std::size_t kept = end_ - next_;
        raw_.resize(kRawChars);
        std::memmove(raw_.data(), raw_.data() + next_, kept);
        const std::size_t got = std::fread(raw_.data() + kept, 1, raw_.size() - kept, file_);
        rawEnded_ = got == 0;
        next_ = 0;
        end_ = kept + got;
      }
      while (next_ < end_ && out < room) {
        // Plain bytes up to the next CR or Ctrl-Z go across in one copy.
        const std::size_t span = std::min(end_ - next_, room - out);
        std::size_t plain = span;
        if (const void* cr = std::memchr(raw_.data() + next_, '\r', plain)) {
          plain = static_cast<const char*>(cr) - (raw_.data() + next_);
        }
        if (const void* z = std::memchr(raw_.data() + next_, kCtrlZ, plain)) {
          plain = static_cast<const char*>(z) - (raw_.data() + next_);
        }
        std::memcpy(to + out, raw_.data() + next_, plain);
        out += plain;
        next_ += plain;
        if (next_ == end_ || out == room) {
          break;
        }
        const char c = raw_[next_];
        if (c == kCtrlZ) {
          ended_ = true;
          break;
        }
        if (next_ + 1 == end_ && !rawEnded_) {
          break;  // a CR whose partner, if any, is in the next block
        }
        if (next_ + 1 < end_ && raw_[next_ + 1] == '\n') {
          ++next_;  // CR LF gives "\n"
        }
        to[out++] = raw_[next_++];
      }
      if (next_ == end_ && rawEnded_) {
        ended_ = true;
      }
    }
    return out;
  }

  static constexpr std::size_t kRawChars = 64 * 1024;

  std::FILE* file_;
  std::vector<char> raw_;
  std::size_t next_ = 0;  // first byte of raw_ not yet delivered
  std::size_t end_ = 0;   // end of the bytes read into raw_
  bool rawEnded_ = false;
  bool ended_ = false;
  TextPieceReader reader_;
};

const char* ModeText(TextFileMode mode) {
  switch (mode) {
    case TextFileMode::Read:
      return "rb";
    case TextFileMode::Append:
      return "ab";
    case TextFileMode::Create:
      return "wb";
  }
  return "rb";
}

}  // namespace

std::unique_ptr<TextFile> native::OpenTextFile(const std::string& path, TextFileMode mode) {
  std::FILE* file = std::fopen(posix::HostFilePath(path).c_str(), ModeText(mode));
  if (file == nullptr) {
    return nullptr;
  }
  return std::make_unique<PosixTextFile>(file);
}

}  // namespace platform
