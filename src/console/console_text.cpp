#include "console/console_text.h"

namespace console {

void FileOut::Write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), file_);
}

void FileOut::Flush() {
  std::fflush(file_);
}

bool FileIn::ReadByte(char& byte) {
  const int c = std::fgetc(file_);
  if (c == EOF) {
    return false;
  }
  byte = static_cast<char>(c);
  return true;
}

bool StringIn::ReadByte(char& byte) {
  if (at_ >= text_.size()) {
    return false;
  }
  byte = text_[at_++];
  return true;
}

}  // namespace console
