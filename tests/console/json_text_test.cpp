// JSON strings: what must be escaped is, and the result is always valid.
#include <gtest/gtest.h>

#include <string>

#include "console/json_text.h"

namespace {

TEST(JsonStringTest, EscapesWhatJsonRequires) {
  struct Case {
    std::string text;
    std::string json;
  };
  const Case cases[] = {
      {"", "\"\""},
      {"plain text", "\"plain text\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\BACKUP\\ArchLog", "\"C:\\\\BACKUP\\\\ArchLog\""},
      {"a\nb\r\n\tc", "\"a\\nb\\r\\n\\tc\""},
      {"\b\f", "\"\\b\\f\""},
      {std::string("nul\0x", 5), "\"nul\\u0000x\""},
      {"\x01\x1f", "\"\\u0001\\u001f\""},
      {"\x7f", "\"\x7f\""},                          // DEL needs no escape
      {"/", "\"/\""},                                // nor does the slash
      {"\xd0\x9f\xd1\x80", "\"\xd0\x9f\xd1\x80\""},  // UTF-8 passes
      {"\xe2\x82\xac", "\"\xe2\x82\xac\""},
      {"\xcf", "\"\xc3\x8f\""},                          // a lone ANSI byte becomes U+00CF
      {"\xc0\xaf", "\"\xc3\x80\xc2\xaf\""},              // an overlong form is no UTF-8
      {"\xed\xa0\x80", "\"\xc3\xad\xc2\xa0\xc2\x80\""},  // nor is a surrogate
      {"\xe2\x82", "\"\xc3\xa2\xc2\x82\""},              // nor a cut sequence
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonString(c.text), c.json) << c.text;
  }
}

}  // namespace
