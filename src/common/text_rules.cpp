#include "common/text_rules.h"

namespace {

bool BelowBlank(char c) {
  return static_cast<unsigned char>(c) < 33;
}

}  // namespace

std::size_t Pos(const std::string& what, const std::string& text) {
  if (what.empty()) {
    return 0;
  }
  const std::size_t found = text.find(what);
  return found == std::string::npos ? 0 : found + 1;
}

std::string Copy(const std::string& text, long long start, long long count) {
  if (start < 1) {
    start = 1;
  }
  if (count <= 0 || start > static_cast<long long>(text.size())) {
    return "";
  }
  return text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count));
}

std::string UpperCaseAZ(std::string text) {
  for (char& c : text) {
    c = UpperCaseAZChar(c);
  }
  return text;
}

std::string TrimControls(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && BelowBlank(text[first])) {
    ++first;
  }
  while (last > first && BelowBlank(text[last - 1])) {
    --last;
  }
  return text.substr(first, last - first);
}

std::string ReplaceWithSpaces(std::string text, const std::string& which) {
  // One look-up per character instead of a search of which.
  bool listed[256] = {};
  for (char c : which) {
    listed[static_cast<unsigned char>(c)] = true;
  }
  for (char& c : text) {
    if (listed[static_cast<unsigned char>(c)]) {
      c = ' ';
    }
  }
  return text;
}

std::string ExtractFilePath(const std::string& fileName) {
  const std::size_t last = fileName.find_last_of("\\:");
  return last == std::string::npos ? "" : fileName.substr(0, last + 1);
}

std::string TextBefore(const std::string& text, const std::string& separator) {
  const std::size_t at = Pos(separator, text);
  return at == 0 ? text : Copy(text, 1, static_cast<long long>(at) - 1);
}
