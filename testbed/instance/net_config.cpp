#include "net_config.h"

#include <cctype>

#include "host_path.h"

namespace standin {

namespace {

bool Blank(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// A comment line: "#" first on the line (the documents know no comment after
// text; such a "#" is text and spoils the parameter it stands in).
bool CommentLine(const std::string& line) {
  std::string text = Trim(line);
  return !text.empty() && text[0] == '#';
}

// One parameter's text: KEYWORD = VALUE, where VALUE is a word or a list of
// parenthesised items, each "KEYWORD = VALUE" again or a bare word.
class ParameterText {
 public:
  explicit ParameterText(std::string text) : text_(std::move(text)) {}

  bool Parse(NetNode& node) {
    if (!Pair(node)) {
      return false;
    }
    SkipBlanks();
    return pos_ == text_.size();
  }

 private:
  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  void SkipBlanks() {
    while (pos_ < text_.size() && Blank(text_[pos_])) {
      ++pos_;
    }
  }
  bool Take(char c) {
    if (Peek() != c) {
      return false;
    }
    ++pos_;
    return true;
  }
  std::string Keyword() {
    size_t start = pos_;
    while (pos_ < text_.size() && !Blank(text_[pos_]) && text_[pos_] != '=' && text_[pos_] != '(' &&
           text_[pos_] != ')') {
      ++pos_;
    }
    return text_.substr(start, pos_ - start);
  }
  // A word, or a quoted text (blanks inside a value need the quotes).
  bool Word(std::string& value) {
    char c = Peek();
    if (c == '"' || c == '\'') {
      size_t end = text_.find(c, pos_ + 1);
      if (end == std::string::npos) {
        return false;
      }
      value = text_.substr(pos_ + 1, end - pos_ - 1);
      pos_ = end + 1;
      return true;
    }
    value = Keyword();
    return !value.empty();
  }
  bool Pair(NetNode& node) {
    SkipBlanks();
    node.keyword = Keyword();
    SkipBlanks();
    if (node.keyword.empty() || !Take('=')) {
      return false;
    }
    SkipBlanks();
    if (Peek() != '(') {
      return Word(node.value);
    }
    while (Peek() == '(') {
      ++pos_;
      NetNode child;
      if (!Item(child)) {
        return false;
      }
      SkipBlanks();
      if (!Take(')')) {
        return false;
      }
      node.children.push_back(std::move(child));
      SkipBlanks();
    }
    return true;
  }
  // Inside parentheses: a pair, or a bare word such as a password.
  bool Item(NetNode& node) {
    SkipBlanks();
    size_t start = pos_;
    std::string word;
    if (!Word(word)) {
      return false;
    }
    SkipBlanks();
    if (Peek() == '=') {
      pos_ = start;
      return Pair(node);
    }
    node.value = word;
    return true;
  }

  std::string text_;
  size_t pos_ = 0;
};

}  // namespace

std::vector<NetNode> ParseNetParameters(const std::vector<std::string>& lines) {
  // A line that begins in the far left column starts a parameter; an indented
  // one goes on with the parameter before it.
  std::vector<std::string> texts;
  for (const std::string& line : lines) {
    if (Trim(line).empty() || CommentLine(line)) {
      continue;
    }
    if (!Blank(line[0]) || texts.empty()) {
      texts.push_back(line);
    } else {
      texts.back() += "\n" + line;
    }
  }
  std::vector<NetNode> parameters;
  for (const std::string& text : texts) {
    NetNode node;
    if (!Blank(text[0]) && ParameterText(text).Parse(node)) {
      parameters.push_back(std::move(node));
    }
  }
  return parameters;
}

std::vector<const NetNode*> FindNetNodes(const NetNode& node, const std::string& keyword) {
  std::vector<const NetNode*> found;
  for (const NetNode& child : node.children) {
    if (EqualNoCase(child.keyword, keyword)) {
      found.push_back(&child);
    }
    std::vector<const NetNode*> below = FindNetNodes(child, keyword);
    found.insert(found.end(), below.begin(), below.end());
  }
  return found;
}

std::string NetValue(const NetNode& node, const std::string& keyword) {
  for (const NetNode& child : node.children) {
    if (EqualNoCase(child.keyword, keyword)) {
      return child.value;
    }
  }
  return "";
}

}  // namespace standin
