// Native backend: text files that behave as the Windows C runtime's text mode
// does, so that files on disk match the target byte for byte. "\n" is written
// as CR LF; reading (the shared piece reader) folds CR LF to "\n" and stops at
// a Ctrl-Z.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/native_files.h"
#include "platform/posix/drive_path.h"
#include "platform/text_piece.h"

namespace platform {
namespace {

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
    return reader_.Read(maxChars, piece, [this](char* to, std::size_t room) {
      return std::fread(to, 1, room, file_);
    });
  }

  bool Failed() const override { return std::ferror(file_) != 0; }

  bool Commit() override { return std::fflush(file_) == 0 && fsync(fileno(file_)) == 0; }

 private:
  static constexpr std::size_t kRawChars = 64 * 1024;

  std::FILE* file_;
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
