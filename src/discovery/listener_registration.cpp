#include "discovery/listener_registration.h"

#include <cstddef>
#include <memory>

#include "app/run_state.h"
#include "common/text_rules.h"
#include "discovery/registry_settings.h"
#include "platform/text_file.h"

namespace {

bool IsBlank(char c) {
  return static_cast<unsigned char>(c) < 33;
}

// The text without its comments, in capitals (a to z only).
std::string Uncommented(const std::string& text) {
  std::string plain;
  plain.reserve(text.size());
  bool comment = false;
  for (char c : text) {
    if (c == '\n') {
      comment = false;
    } else if (c == '#') {
      comment = true;
    }
    if (!comment) {
      plain.push_back(UpperCaseAZChar(c));
    }
  }
  return plain;
}

// The end of the bracket that opens at open: one past its ")", or the end of
// the text when it is never closed.
std::size_t BracketEnd(const std::string& text, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') {
      ++depth;
    } else if (text[i] == ')' && --depth == 0) {
      return i + 1;
    }
  }
  return text.size();
}

// The value of "keyword = value" inside part: up to the next bracket, blanks
// trimmed; empty when the keyword is not there.
std::string ValueOf(const std::string& part, const std::string& keyword) {
  std::size_t at = part.find(keyword);
  while (at != std::string::npos) {
    std::size_t i = at + keyword.size();
    while (i < part.size() && IsBlank(part[i])) {
      ++i;
    }
    // SID_NAME must stand as a keyword of its own, followed by "=".
    const bool ownWord = at == 0 || part[at - 1] == '(' || IsBlank(part[at - 1]);
    if (ownWord && i < part.size() && part[i] == '=') {
      const std::size_t end = part.find_first_of("()", i + 1);
      return TrimControls(part.substr(i + 1, end == std::string::npos ? end : end - i - 1));
    }
    at = part.find(keyword, at + 1);
  }
  return "";
}

}  // namespace

std::string ListenerFilePath() {
  std::string net80;
  if (ReadOracleKeyValue("NET80", net80) == RegistryRead::Error) {
    return "";
  }
  return OracleHome + (net80.empty() ? "\\NETWORK" : "\\NET80") + "\\ADMIN\\listener.ora";
}

bool HasStaticEntry(const std::string& listenerText, const std::string& sid) {
  const std::string text = Uncommented(listenerText);
  const std::string wanted = UpperCaseAZ(sid);
  if (wanted.empty()) {
    return false;
  }
  for (std::size_t at = text.find("SID_DESC"); at != std::string::npos;
       at = text.find("SID_DESC", at + 1)) {
    // The entry is the bracket that holds the keyword.
    const std::size_t open = text.rfind('(', at);
    if (open == std::string::npos) {
      continue;
    }
    const std::string entry = text.substr(open, BracketEnd(text, open) - open);
    if (ValueOf(entry, "SID_NAME") == wanted) {
      return true;
    }
  }
  return false;
}

bool FileHasStaticEntry(const std::string& path, const std::string& sid) {
  std::unique_ptr<platform::TextFile> file =
      platform::OpenTextFile(path, platform::TextFileMode::Read);
  if (!file) {
    return false;
  }
  std::string text;
  std::string line;
  while (file->ReadPiece(4096, line)) {
    text += line;
  }
  return !file->Failed() && HasStaticEntry(text, sid);
}
