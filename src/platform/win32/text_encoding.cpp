// Win32 backend: the conversions of the system itself, through UTF-16
// (MultiByteToWideChar and WideCharToMultiByte, both in every Windows).
#include "platform/text_encoding.h"

#include <windows.h>

#include <vector>

namespace platform {

namespace {

std::wstring FromCodePage(UINT codePage, const std::string& text) {
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) {
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
  }
  return wide;
}

}  // namespace

std::string AnsiToUtf8(const std::string& text) {
  if (text.empty()) {
    return text;
  }
  const std::wstring wide = FromCodePage(CP_ACP, text);
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) {
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  }
  return utf8;
}

bool WideToAnsi(const std::u16string& text, std::string& ansi) {
  ansi.clear();
  if (text.empty()) {
    return true;
  }
  const std::wstring wide(text.begin(), text.end());
  const int size = static_cast<int>(wide.size());
  BOOL defaulted = FALSE;
  const int length =
      WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, &defaulted);
  if (length <= 0 || defaulted) {
    return false;
  }
  ansi.assign(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), size, ansi.data(), length, nullptr, &defaulted);
  if (defaulted) {
    ansi.clear();
    return false;
  }
  return true;
}

}  // namespace platform
