// Native backend: text files that behave as the Windows C runtime's text mode
// does, so that files on disk match the target byte for byte. "\n" is written
// as CR LF; reading folds CR LF to "\n" and stops at a Ctrl-Z.
#include <unistd.h>

#include <cstdio>

#include "platform/native_files.h"
#include "platform/posix/drive_path.h"
#include "platform/text_piece.h"

namespace platform {
namespace {

constexpr int kCtrlZ = 0x1A;

class PosixTextFile : public TextFile {
 public:
  explicit PosixTextFile(std::FILE* file) : file_(file) {}
  ~PosixTextFile() override { std::fclose(file_); }

  bool Write(std::string_view text) override {
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (char c : text) {
      if (c == '\n') {
        bytes.push_back('\r');
      }
      bytes.push_back(c);
    }
    return std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size() &&
           std::fflush(file_) == 0;
  }

  bool ReadPiece(std::size_t maxChars, std::string& piece) override {
    return ReadTextPiece(
        maxChars, piece, [this] { return NextChar(); }, [this](int c) { pending_ = c; });
  }

  bool Failed() const override { return std::ferror(file_) != 0; }

  bool Commit() override { return std::fflush(file_) == 0 && fsync(fileno(file_)) == 0; }

 private:
  int NextChar() {
    if (pending_ != EOF) {
      const int c = pending_;
      pending_ = EOF;
      return c;
    }
    if (ended_) {
      return EOF;
    }
    int c = std::getc(file_);
    if (c == kCtrlZ) {
      c = EOF;
    }
    if (c == '\r') {
      const int next = std::getc(file_);
      if (next == '\n') {
        return '\n';
      }
      if (next != EOF) {
        std::ungetc(next, file_);
      }
    }
    if (c == EOF) {
      ended_ = true;
    }
    return c;
  }

  std::FILE* file_;
  int pending_ = EOF;
  bool ended_ = false;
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
