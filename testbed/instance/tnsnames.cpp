#include "tnsnames.h"

#include <regex>
#include <vector>

#include "host_path.h"

namespace standin {

namespace {

struct Entry {
  std::string alias;
  std::string body;
};

std::vector<Entry> ParseEntries(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line.substr(0, line.find('#')) + "\n";
  }
  std::vector<Entry> entries;
  size_t i = 0;
  while (i < text.size()) {
    size_t equals = text.find('=', i);
    if (equals == std::string::npos) {
      break;
    }
    std::string alias = Trim(text.substr(i, equals - i));
    size_t open = text.find('(', equals);
    if (open == std::string::npos) {
      break;
    }
    int depth = 0;
    size_t end = open;
    for (; end < text.size(); ++end) {
      if (text[end] == '(') {
        ++depth;
      } else if (text[end] == ')' && --depth == 0) {
        break;
      }
    }
    // A list "A, B = (...)" names one entry by several aliases.
    size_t start = 0;
    while (start <= alias.size()) {
      size_t comma = alias.find(',', start);
      std::string one =
          Trim(alias.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (!one.empty()) {
        entries.push_back({one, text.substr(open, end - open + 1)});
      }
      if (comma == std::string::npos) {
        break;
      }
      start = comma + 1;
    }
    i = end + 1;
  }
  return entries;
}

std::string WithoutDomain(const std::string& name) {
  return name.substr(0, name.find('.'));
}

}  // namespace

AliasResult ResolveAlias(const std::string& oracleHome, const std::string& alias,
                         AliasTarget& target) {
  std::vector<std::string> lines;
  bool found = false;
  for (const char* folder : {"\\NETWORK\\ADMIN\\tnsnames.ora", "\\NET80\\ADMIN\\tnsnames.ora"}) {
    if (ReadLines(oracleHome + folder, lines)) {
      found = true;
      break;
    }
  }
  if (!found) {
    return AliasResult::NoFile;
  }
  std::vector<Entry> entries = ParseEntries(lines);
  const Entry* match = nullptr;
  for (const Entry& entry : entries) {
    if (EqualNoCase(entry.alias, alias)) {
      match = &entry;
      break;
    }
  }
  if (match == nullptr && alias.find('.') == std::string::npos) {
    for (const Entry& entry : entries) {
      if (EqualNoCase(WithoutDomain(entry.alias), alias)) {
        match = &entry;
        break;
      }
    }
  }
  if (match == nullptr) {
    return AliasResult::NoAlias;
  }
  static const std::regex kSid(R"(\(\s*SID\s*=\s*([^)\s]+)\s*\))", std::regex::icase);
  static const std::regex kService(R"(\(\s*SERVICE_NAME\s*=\s*([^)\s]+)\s*\))", std::regex::icase);
  std::smatch m;
  if (std::regex_search(match->body, m, kSid)) {
    target = {false, m[1].str()};
    return AliasResult::Found;
  }
  if (std::regex_search(match->body, m, kService)) {
    target = {true, m[1].str()};
    return AliasResult::Found;
  }
  target = AliasTarget();
  return AliasResult::NoTarget;
}

}  // namespace standin
