// Win32 backend: text files written in the C runtime's own text mode, and read
// as raw bytes through the shared piece reader, which folds line ends as that
// text mode does while copying each piece only once.
#include <io.h>

#include <cstdio>

#include "platform/native_files.h"
#include "platform/text_piece.h"

namespace platform {
namespace {

class RuntimeTextFile : public TextFile {
 public:
  explicit RuntimeTextFile(std::FILE* file) : file_(file) {}
  ~RuntimeTextFile() override { std::fclose(file_); }

  bool Write(std::string_view text) override {
    return std::fwrite(text.data(), 1, text.size(), file_) == text.size() &&
           std::fflush(file_) == 0;
  }

  bool ReadPiece(std::size_t maxChars, std::string& piece) override {
    return reader_.Read(maxChars, piece, [this](char* to, std::size_t room) {
      return std::fread(to, 1, room, file_);
    });
  }

  bool Failed() const override { return std::ferror(file_) != 0; }

  bool Commit() override { return std::fflush(file_) == 0 && _commit(_fileno(file_)) == 0; }

 private:
  std::FILE* file_;
  TextPieceReader reader_;
};

const char* ModeText(TextFileMode mode) {
  switch (mode) {
    case TextFileMode::Read:
      return "rb";
    case TextFileMode::Append:
      return "at";
    case TextFileMode::Create:
      return "wt";
  }
  return "rb";
}

}  // namespace

std::unique_ptr<TextFile> native::OpenTextFile(const std::string& path, TextFileMode mode) {
  std::FILE* file = std::fopen(path.c_str(), ModeText(mode));
  if (file == nullptr) {
    return nullptr;
  }
  return std::make_unique<RuntimeTextFile>(file);
}

}  // namespace platform
