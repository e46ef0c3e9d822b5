#include "sql_text.h"

#include <cctype>

namespace standin {

namespace {

bool IsTight(char c) {
  return c == '(' || c == ')' || c == ',' || c == '=' || c == '<' || c == '>' || c == '!';
}

}  // namespace

std::string NormalizeSql(const std::string& sql) {
  std::string out;
  char quote = 0;
  bool pendingBlank = false;
  for (char c : sql) {
    if (quote != 0) {
      out += c;
      if (c == quote) {
        quote = 0;
      }
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      pendingBlank = !out.empty();
      continue;
    }
    if (pendingBlank && !IsTight(c) && !out.empty() && !IsTight(out.back())) {
      out += ' ';
    }
    pendingBlank = false;
    if (c == '\'' || c == '"') {
      quote = c;
      out += c;
    } else {
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  while (!out.empty() && (out.back() == ';' || out.back() == ' ')) {
    out.pop_back();
  }
  return out;
}

std::string UnquoteLiteral(const std::string& inner) {
  std::string out;
  for (size_t i = 0; i < inner.size(); ++i) {
    out += inner[i];
    if (inner[i] == '\'' && i + 1 < inner.size() && inner[i + 1] == '\'') {
      ++i;
    }
  }
  return out;
}

}  // namespace standin
