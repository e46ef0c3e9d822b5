// A statement's text as the client library reads it: the query test and the
// placeholders that binds must name.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "statement_text.h"

namespace standin::oci {

std::string Upper(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return text;
}

bool IsSelect(const std::string& sql) {
  std::size_t start = 0;
  while (start < sql.size() &&
         (std::isspace(static_cast<unsigned char>(sql[start])) || sql[start] == '(')) {
    ++start;
  }
  std::size_t end = start;
  while (end < sql.size() && std::isalpha(static_cast<unsigned char>(sql[end]))) {
    ++end;
  }
  const std::string verb = Upper(sql.substr(start, end - start));
  return verb == "SELECT" || verb == "WITH";
}

std::vector<std::string> Placeholders(const std::string& sql) {
  std::vector<std::string> names;
  char quote = '\0';
  for (std::size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (quote != '\0') {
      if (c == quote) {
        quote = '\0';
      }
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      continue;
    }
    if (c != ':') {
      continue;
    }
    std::size_t end = i + 1;
    while (end < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[end])) ||
                                sql[end] == '_' || sql[end] == '$' || sql[end] == '#')) {
      ++end;
    }
    if (end > i + 1) {
      std::string name = Upper(sql.substr(i + 1, end - i - 1));
      if (std::find(names.begin(), names.end(), name) == names.end()) {
        names.push_back(name);
      }
      i = end - 1;
    }
  }
  return names;
}

}  // namespace standin::oci
