#include "storage/control_file_name.h"

#include "app/run_state.h"
#include "common/text_rules.h"

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// An unquoted path that holds one of these would not read back as one entry.
bool NeedsQuotes(const std::string& path) {
  return path.find_first_of(" \t,()#=\"'") != std::string::npos;
}

}  // namespace

std::string NewControlFilePath(const std::string& lastControlFile, const std::string& backupDir,
                               int releaseKind) {
  const long long length = static_cast<long long>(lastControlFile.size());
  const long long p = releaseKind == kRelease804 ? length - 8 : length - 4;
  const std::string digit = p >= 1 ? Copy(lastControlFile, p, 1) : "";
  const int n = digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9' ? digit[0] - '0' + 1 : 9;
  const std::string renamed =
      Copy(lastControlFile, 1, p - 1) + std::to_string(n) + Copy(lastControlFile, p + 1, length);
  const std::string folder = ExtractFilePath(renamed);
  return backupDir + "\\" + renamed.substr(folder.size());
}

bool ExtendControlFilesValue(const std::string& oldValue, const std::string& newPath,
                             int releaseKind, std::string& newValue) {
  const std::string& v = oldValue;
  std::size_t pos = 0;
  auto skipBlanks = [&] {
    while (pos < v.size() && IsBlank(v[pos])) {
      ++pos;
    }
  };

  skipBlanks();
  const bool parenthesised = pos < v.size() && v[pos] == '(';
  if (parenthesised) {
    ++pos;
  }

  std::size_t lastEntryEnd = std::string::npos;
  char lastQuote = 0;
  for (;;) {
    skipBlanks();
    if (pos >= v.size()) {
      return false;  // empty value, or a list that goes on after a comma
    }
    const char c = v[pos];
    if (c == '"' || c == '\'') {
      const std::size_t close = v.find(c, pos + 1);
      if (close == std::string::npos || close == pos + 1) {
        return false;
      }
      pos = close + 1;
      lastEntryEnd = pos;
      lastQuote = c;
    } else {
      const std::size_t start = pos;
      while (pos < v.size() && v[pos] != ',' && v[pos] != ')' && v[pos] != '#' && v[pos] != '(') {
        ++pos;
      }
      std::size_t end = pos;
      while (end > start && IsBlank(v[end - 1])) {
        --end;
      }
      if (end == start) {
        return false;
      }
      lastEntryEnd = end;
      lastQuote = 0;
    }
    skipBlanks();
    if (pos < v.size() && v[pos] == ',') {
      ++pos;
      continue;
    }
    break;
  }

  if (parenthesised) {
    if (pos >= v.size() || v[pos] != ')') {
      return false;  // the list continues on a further line
    }
    ++pos;
  }
  skipBlanks();
  if (pos < v.size() && v[pos] != '#') {
    return false;
  }
  // A backslash at the end of a line carries the value on to the next one.
  if (!parenthesised && lastQuote == 0 && v[lastEntryEnd - 1] == '\\') {
    return false;
  }

  char quote = lastQuote;
  if (quote == 0 && NeedsQuotes(newPath)) {
    quote = releaseKind == kRelease9 ? '\'' : '"';
  }
  // A path that would end its own quotes, or be no path at all, cannot be listed.
  if (newPath.empty() || (quote != 0 && newPath.find(quote) != std::string::npos)) {
    return false;
  }
  const std::string entry = quote ? std::string(1, quote) + newPath + quote : newPath;
  newValue = v.substr(0, lastEntryEnd) + ", " + entry + v.substr(lastEntryEnd);
  return true;
}
