#include "console/password_text.h"

namespace {

enum class Form { Ansi, Utf8, Utf16Little, Utf16Big };

bool StartsWith(const std::string& bytes, const char* mark, std::size_t length) {
  return bytes.size() >= length && bytes.compare(0, length, mark, length) == 0;
}

Form FormOf(const std::string& bytes, std::size_t& markLength) {
  if (StartsWith(bytes, "\xEF\xBB\xBF", 3)) {
    markLength = 3;
    return Form::Utf8;
  }
  if (StartsWith(bytes, "\xFF\xFE", 2)) {
    markLength = 2;
    return Form::Utf16Little;
  }
  if (StartsWith(bytes, "\xFE\xFF", 2)) {
    markLength = 2;
    return Form::Utf16Big;
  }
  markLength = 0;
  return Form::Ansi;
}

char16_t UnitAt(const std::string& bytes, std::size_t at, Form form) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  return form == Form::Utf16Little ? static_cast<char16_t>(byte(at) | (byte(at + 1) << 8))
                                   : static_cast<char16_t>((byte(at) << 8) | byte(at + 1));
}

// Carriage returns before the line end (a file put through text mode twice
// has two), blanks and tabs, in any order.
template <typename Text>
void DropLineTail(Text& text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) {
    text.pop_back();
  }
}

// UTF-8 to UTF-16; false on any byte sequence that is not UTF-8.
bool Utf8ToUnits(const std::string& text, std::u16string& units) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || i + length > text.size()) {
      return false;
    }
    char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        return false;
      }
      code = (code << 6) | (next & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    if (code >= 0x10000) {
      code -= 0x10000;
      units += static_cast<char16_t>(0xD800 + (code >> 10));
      units += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      units += static_cast<char16_t>(code);
    }
    i += length;
  }
  return true;
}

}  // namespace

std::size_t FirstLineLength(const std::string& bytes) {
  std::size_t mark = 0;
  const Form form = FormOf(bytes, mark);
  if (form == Form::Utf16Little || form == Form::Utf16Big) {
    for (std::size_t at = mark; at + 1 < bytes.size(); at += 2) {
      if (UnitAt(bytes, at, form) == u'\n') {
        return at + 2;
      }
    }
    return std::string::npos;
  }
  const std::size_t end = bytes.find('\n', mark);
  return end == std::string::npos ? end : end + 1;
}

PasswordText DecodePasswordLine(const std::string& bytes) {
  PasswordText password;
  std::size_t mark = 0;
  const Form form = FormOf(bytes, mark);
  const std::size_t length = FirstLineLength(bytes);
  const std::size_t end = length == std::string::npos ? bytes.size() : length;
  if (form == Form::Ansi) {
    password.ansi = bytes.substr(0, end);
    if (!password.ansi.empty() && password.ansi.back() == '\n') {
      password.ansi.pop_back();
    }
    DropLineTail(password.ansi);
  } else if (form == Form::Utf8) {
    password.unicode = true;
    std::string line = bytes.substr(mark, end - mark);
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
    }
    if (!Utf8ToUnits(line, password.wide)) {
      password.problem = "is not UTF-8 as its byte order mark says";
      return password;
    }
    DropLineTail(password.wide);
  } else {
    password.unicode = true;
    if ((end - mark) % 2 != 0) {
      password.problem = "is not UTF-16 as its byte order mark says (an odd number of bytes)";
      return password;
    }
    for (std::size_t at = mark; at < end; at += 2) {
      password.wide += UnitAt(bytes, at, form);
    }
    if (!password.wide.empty() && password.wide.back() == u'\n') {
      password.wide.pop_back();
    }
    DropLineTail(password.wide);
  }
  if (password.ansi.empty() && password.wide.empty()) {
    password.problem = "is empty";
  }
  return password;
}
