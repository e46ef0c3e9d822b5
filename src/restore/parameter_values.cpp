#include "restore/parameter_values.h"

#include <cstddef>

#include "common/text_rules.h"

namespace {

bool IsLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string Trimmed(const std::string& text) {
  return TrimControls(text);
}

// The values of one line's value part: separated by commas (or blanks outside
// quotes), parentheses dropped, quotes taken off, escapes read.
std::vector<std::string> SplitValues(const std::string& value) {
  std::vector<std::string> values;
  std::string current;
  bool any = false;
  char quote = 0;
  const auto finish = [&] {
    if (any) {
      values.push_back(current);
    }
    current.clear();
    any = false;
  };
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\\' && i + 1 < value.size() && !IsLetterOrDigit(value[i + 1])) {
      current.push_back(value[++i]);
      any = true;
    } else if (quote != 0) {
      if (c == quote) {
        quote = 0;
      } else {
        current.push_back(c);
      }
    } else if (c == '\'' || c == '"') {
      quote = c;
      any = true;
    } else if (c == '#') {
      break;
    } else if (c == ',' || c == ' ' || c == '\t') {
      finish();
    } else if (c != '(' && c != ')') {
      current.push_back(c);
      any = true;
    }
  }
  finish();
  return values;
}

}  // namespace

std::vector<std::string> ParameterValues(const std::string& fileText, const std::string& name,
                                         bool& found) {
  found = false;
  std::vector<std::string> values;
  const std::string wanted = UpperCaseAZ(name);
  std::size_t start = 0;
  while (start <= fileText.size()) {
    std::size_t end = fileText.find('\n', start);
    if (end == std::string::npos) {
      end = fileText.size();
    }
    const std::string line = Trimmed(fileText.substr(start, end - start));
    start = end + 1;
    const std::size_t equals = line.find('=');
    if (line.empty() || line[0] == '#' || equals == std::string::npos) {
      continue;
    }
    std::string key = UpperCaseAZ(Trimmed(line.substr(0, equals)));
    if (key.rfind("*.", 0) == 0) {
      key.erase(0, 2);
    }
    if (key == wanted) {
      found = true;
      values = SplitValues(line.substr(equals + 1));
    }
  }
  return values;
}

std::vector<std::string> ShownValues(const std::string& shown) {
  std::vector<std::string> values;
  std::size_t start = 0;
  while (start <= shown.size()) {
    std::size_t end = shown.find(',', start);
    if (end == std::string::npos) {
      end = shown.size();
    }
    const std::string value = Trimmed(shown.substr(start, end - start));
    if (!value.empty()) {
      values.push_back(value);
    }
    start = end + 1;
  }
  return values;
}

bool SameValues(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperCaseAZ(a[i]) != UpperCaseAZ(b[i])) {
      return false;
    }
  }
  return true;
}
