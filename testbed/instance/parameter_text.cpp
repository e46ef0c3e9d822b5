// The server's reading of a text parameter file: physical lines joined where a
// backslash continues them, each line cut into words, quoted values and the
// signs = ( ) , and then read as "name = value list" settings, several to a
// line. A line the syntax does not allow refuses the whole file with the
// parameter reader's own message.
#include "parameter_text.h"

#include <cctype>

#include "host_path.h"

namespace standin {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsLetterOrDigit(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// Ends an unquoted word.
bool EndsWord(char c) {
  return IsBlank(c) || c == '#' || c == '=' || c == '(' || c == ')' || c == ',' || c == '\'' ||
         c == '"';
}

// Whether the line goes on in the next one: its last character is a
// backslash outside quotes and comments that no escape has taken.
bool Continues(const std::string& line, BackslashReading reading) {
  char quote = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\') {
      if (i + 1 == line.size()) {
        return quote == 0;
      }
      if (reading == BackslashReading::Escape) {
        ++i;
      }
    } else if (quote != 0) {
      quote = c == quote ? 0 : quote;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '#') {
      return false;
    }
  }
  return false;
}

// The file's lines as the reader parses them: trailing blanks dropped, and a
// continued line joined with the next (its final backslash dropped, the next
// line appended as it is).
std::vector<std::string> LogicalLines(const std::vector<std::string>& lines,
                                      BackslashReading reading) {
  std::vector<std::string> joined;
  bool continued = false;
  for (const std::string& raw : lines) {
    std::string line = raw;
    while (!line.empty() && (IsBlank(line.back()) || line.back() == '\r')) {
      line.pop_back();
    }
    if (continued) {
      joined.back() += line;
    } else {
      joined.push_back(line);
    }
    continued = Continues(line, reading);
    if (continued) {
      joined.back().pop_back();
    }
  }
  return joined;
}

enum class TokenKind { Word, Quoted, Equals, Open, Close, Comma };

struct Token {
  TokenKind kind;
  std::string value;  // what a word or quoted value stands for
  std::string text;   // as written, for messages
};

bool IsValue(const Token& token) {
  return token.kind == TokenKind::Word || token.kind == TokenKind::Quoted;
}

// The escaped character at line[i] (a backslash): appended to value, and the
// index of the last character taken.
std::size_t TakeEscape(const std::string& line, std::size_t i, std::string& value) {
  if (i + 1 >= line.size() || IsLetterOrDigit(line[i + 1])) {
    value += '\\';
    return i;
  }
  value += line[i + 1];
  return i + 1;
}

bool CutTokens(const std::string& line, BackslashReading reading, std::vector<Token>& tokens,
               std::string& error) {
  const bool escapes = reading == BackslashReading::Escape;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (IsBlank(c)) {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '=' || c == '(' || c == ')' || c == ',') {
      const TokenKind kind = c == '='   ? TokenKind::Equals
                             : c == '(' ? TokenKind::Open
                             : c == ')' ? TokenKind::Close
                                        : TokenKind::Comma;
      tokens.push_back({kind, std::string(1, c), std::string(1, c)});
      ++i;
    } else if (c == '\'' || c == '"') {
      const std::size_t start = i++;
      std::string value;
      bool closed = false;
      for (; i < line.size(); ++i) {
        if (escapes && line[i] == '\\') {
          i = TakeEscape(line, i, value);
        } else if (line[i] == c) {
          closed = true;
          break;
        } else {
          value += line[i];
        }
      }
      if (!closed) {
        error = "LRM-00111: no closing quote for value '" + line.substr(start + 1) + "'";
        return false;
      }
      ++i;
      tokens.push_back({TokenKind::Quoted, value, line.substr(start, i - start)});
    } else {
      const std::size_t start = i;
      std::string value;
      for (; i < line.size() && !EndsWord(line[i]); ++i) {
        if (escapes && line[i] == '\\') {
          i = TakeEscape(line, i, value);
        } else {
          value += line[i];
        }
      }
      tokens.push_back({TokenKind::Word, value, line.substr(start, i - start)});
    }
  }
  return true;
}

std::string AtStart(const Token& token) {
  return "LRM-00117: syntax error at '" + token.text + "' at the start of input";
}

std::string AtEnd(const Token& token) {
  return "LRM-00118: syntax error at '" + token.text + "' at the end of input";
}

std::string Following(const Token& token, const Token& before) {
  return "LRM-00116: syntax error at '" + token.text + "' following '" + before.text + "'";
}

// One line's settings: name = value, name = v1 v2, name = v1, v2,
// name = (v1, v2) or (v1 v2), one after the other. A word followed by "="
// starts the next setting; the first value after "=" is always a value.
bool ParseSettings(const std::vector<Token>& tokens, std::vector<Parameter>& settings,
                   std::string& error) {
  const std::size_t n = tokens.size();
  std::size_t i = 0;
  while (i < n) {
    if (tokens[i].kind != TokenKind::Word) {
      error = i == 0 ? AtStart(tokens[i]) : Following(tokens[i], tokens[i - 1]);
      return false;
    }
    Parameter setting;
    setting.name = Lower(tokens[i].value);
    if (++i == n) {
      error = AtEnd(tokens[i - 1]);
      return false;
    }
    if (tokens[i].kind != TokenKind::Equals) {
      error = Following(tokens[i], tokens[i - 1]);
      return false;
    }
    if (++i == n) {
      error = AtEnd(tokens[i - 1]);
      return false;
    }
    if (tokens[i].kind == TokenKind::Open) {
      bool needValue = true;
      for (++i;; ++i) {
        if (i == n) {
          error = AtEnd(tokens[i - 1]);
          return false;
        }
        const Token& token = tokens[i];
        if (IsValue(token)) {
          setting.values.push_back(token.value);
          needValue = false;
        } else if (!needValue && token.kind == TokenKind::Comma) {
          needValue = true;
        } else if (!needValue && token.kind == TokenKind::Close) {
          ++i;
          break;
        } else {
          error = Following(token, tokens[i - 1]);
          return false;
        }
      }
    } else {
      if (!IsValue(tokens[i])) {
        error = Following(tokens[i], tokens[i - 1]);
        return false;
      }
      setting.values.push_back(tokens[i++].value);
      while (i < n) {
        const Token& token = tokens[i];
        if (token.kind == TokenKind::Comma) {
          if (i + 1 == n) {
            error = AtEnd(token);
            return false;
          }
          if (!IsValue(tokens[i + 1])) {
            error = Following(tokens[i + 1], token);
            return false;
          }
          setting.values.push_back(tokens[i + 1].value);
          i += 2;
        } else if (token.kind == TokenKind::Word && i + 1 < n &&
                   tokens[i + 1].kind == TokenKind::Equals) {
          break;
        } else if (IsValue(token)) {
          setting.values.push_back(token.value);
          ++i;
        } else {
          error = Following(token, tokens[i - 1]);
          return false;
        }
      }
    }
    settings.push_back(setting);
  }
  return true;
}

}  // namespace

BackslashReading BackslashReadingOf(const InstanceState& state) {
  auto knob = state.faults.find("parameter_backslash");
  return knob != state.faults.end() && EqualNoCase(Trim(knob->second), "literal")
             ? BackslashReading::Literal
             : BackslashReading::Escape;
}

bool ReadParameterText(const std::vector<std::string>& lines, BackslashReading reading,
                       std::vector<Parameter>& settings, std::string& error) {
  settings.clear();
  for (const std::string& line : LogicalLines(lines, reading)) {
    std::vector<Token> tokens;
    std::vector<Parameter> lineSettings;
    if (!CutTokens(line, reading, tokens, error) || !ParseSettings(tokens, lineSettings, error)) {
      return false;
    }
    settings.insert(settings.end(), lineSettings.begin(), lineSettings.end());
  }
  return true;
}

}  // namespace standin
