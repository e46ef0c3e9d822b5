// A plain model of the tnsnames.ora keyword search: one search a word.
#pragma once

#include <string_view>

#include "discovery/tnsnames_keywords.h"

namespace testing_support {

inline std::size_t PlainPos(std::string_view line, std::string_view word) {
  const std::size_t at = line.find(word);
  return at == std::string_view::npos ? 0 : at + 1;
}

inline LineWords PlainLineWords(std::string_view line) {
  LineWords words;
  words.description = PlainPos(line, "DESCRIPTION");
  words.serviceName = PlainPos(line, "SERVICE_NAME");
  words.sid = PlainPos(line, "SID");
  words.host = PlainPos(line, "HOST");
  words.port = PlainPos(line, "PORT");
  words.brackets = PlainPos(line, "))");
  return words;
}

inline bool SameWords(const LineWords& a, const LineWords& b) {
  return a.description == b.description && a.serviceName == b.serviceName && a.sid == b.sid &&
         a.host == b.host && a.port == b.port && a.brackets == b.brackets;
}

}  // namespace testing_support
