// Native backend: texts here are UTF-8 already, so the ANSI code page is
// UTF-8 and converting to it only encodes.
#include "platform/text_encoding.h"

namespace platform {

std::string AnsiToUtf8(const std::string& text) {
  return text;
}

bool WideToAnsi(const std::u16string& text, std::string& ansi) {
  ansi.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      return false;  // half a pair
    }
    if (code < 0x80) {
      ansi += static_cast<char>(code);
    } else if (code < 0x800) {
      ansi += static_cast<char>(0xC0 | (code >> 6));
      ansi += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      ansi += static_cast<char>(0xE0 | (code >> 12));
      ansi += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      ansi += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      ansi += static_cast<char>(0xF0 | (code >> 18));
      ansi += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      ansi += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      ansi += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return true;
}

}  // namespace platform
