#include "console/console_text.h"

namespace console {

namespace {

void DropLineEnd(std::string& line) {
  if (!line.empty() && line.back() == '\n') {
    line.pop_back();
  }
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
}

}  // namespace

void FileOut::Write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), file_);
}

void FileOut::Flush() {
  std::fflush(file_);
}

bool FileIn::ReadLine(std::string& line) {
  line.clear();
  char piece[256];
  bool read = false;
  while (std::fgets(piece, sizeof piece, file_) != nullptr) {
    read = true;
    line += piece;
    if (!line.empty() && line.back() == '\n') {
      break;
    }
  }
  DropLineEnd(line);
  return read;
}

bool StringIn::ReadLine(std::string& line) {
  line.clear();
  if (at_ >= text_.size()) {
    return false;
  }
  const std::size_t end = text_.find('\n', at_);
  const std::size_t stop = end == std::string::npos ? text_.size() : end + 1;
  line = text_.substr(at_, stop - at_);
  at_ = stop;
  DropLineEnd(line);
  return true;
}

}  // namespace console
