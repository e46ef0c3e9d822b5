// A password's first line as a password file or standard input holds it:
// each byte order mark read as what it says, the line end and trailing blanks
// and tabs dropped, and what cannot be a password said so.
#include <gtest/gtest.h>

#include <string>

#include "console/password_text.h"

namespace {

using namespace std::string_literals;

struct Case {
  const char* what;
  std::string bytes;
  bool unicode;
  std::string ansi;
  std::u16string wide;
  const char* problem;  // null: a password
};

TEST(ConsolePasswordTextTest, EachFormIsReadAsWhatItSays) {
  const Case cases[] = {
      {"code page, CR LF", "secret\r\nnot this\r\n"s, false, "secret", u"", nullptr},
      {"trailing blanks and tabs", "secret \t \r\n"s, false, "secret", u"", nullptr},
      {"a line end put through text mode twice", "secret\r\r\n"s, false, "secret", u"", nullptr},
      {"blanks inside stay", "se cret\n"s, false, "se cret", u"", nullptr},
      {"no line end", "secret"s, false, "secret", u"", nullptr},
      {"code page bytes stay bytes", "\xCF\xE0\xF0\r\n"s, false, "\xCF\xE0\xF0", u"", nullptr},
      {"UTF-8 mark", "\xEF\xBB\xBFsecret\r\n"s, true, "", u"secret", nullptr},
      {"UTF-8 Cyrillic", "\xEF\xBB\xBF\xD0\x9F\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C\t\r\n"s,
       true, "", u"\u041F\u0430\u0440\u043E\u043B\u044C", nullptr},
      {"UTF-8 beyond the first plane", "\xEF\xBB\xBF\xF0\x9F\x94\x91\n"s, true, "", u"\U0001F511",
       nullptr},
      {"UTF-16 little endian (PowerShell)", "\xFF\xFEs\0e\0c\0 \0\r\0\n\0x\0"s, true, "", u"sec",
       nullptr},
      // U+041A holds the byte Ctrl-Z, which ends a file read in text mode.
      {"UTF-16 with a Ctrl-Z byte", "\xFF\xFE"s + "a\0\x1A\x04\r\0\n\0"s, true, "", u"a\u041A",
       nullptr},
      // U+0A41 holds the byte of a line feed: only a whole unit ends the line.
      {"UTF-16 with a line feed byte", "\xFF\xFE\x41\x0A\n\0"s, true, "", u"\u0A41", nullptr},
      {"UTF-16 big endian", "\xFE\xFF\0s\0e\0\r\0\n"s, true, "", u"se", nullptr},
      {"empty first line", "\r\nsecret\r\n"s, false, "", u"", "is empty"},
      {"blanks only", " \t\n"s, false, "", u"", "is empty"},
      {"UTF-16 empty", "\xFF\xFE \0\r\0\n\0"s, true, "", u"", "is empty"},
      {"UTF-16 cut in half", "\xFF\xFEs\0e"s, true, "", u"",
       "is not UTF-16 as its byte order mark says (an odd number of bytes)"},
      {"not UTF-8 after its mark", "\xEF\xBB\xBF\xC3(\r\n"s, true, "", u"",
       "is not UTF-8 as its byte order mark says"},
      {"an overlong UTF-8 form", "\xEF\xBB\xBF\xE0\x80\xAF\n"s, true, "", u"",
       "is not UTF-8 as its byte order mark says"},
  };
  for (const Case& c : cases) {
    const PasswordText password = DecodePasswordLine(c.bytes);
    EXPECT_EQ(password.problem, c.problem ? c.problem : "") << c.what;
    EXPECT_EQ(password.unicode, c.unicode) << c.what;
    if (c.problem == nullptr) {
      EXPECT_EQ(password.ansi, c.ansi) << c.what;
      EXPECT_TRUE(password.wide == c.wide) << c.what;
    }
  }
}

TEST(ConsolePasswordTextTest, TheFirstLineEndsAtItsLineEndInItsForm) {
  EXPECT_EQ(FirstLineLength("ab\r\ncd"), 4u);
  EXPECT_EQ(FirstLineLength("ab"), std::string::npos);
  EXPECT_EQ(FirstLineLength("\xEF\xBB\xBFx\n"s), 5u);
  EXPECT_EQ(FirstLineLength("\xFF\xFEx\0\n\0y\0"s), 6u);
  EXPECT_EQ(FirstLineLength("\xFF\xFE\x41\x0A"s), std::string::npos);
  EXPECT_EQ(FirstLineLength("\xFE\xFF\0\n"s), 4u);
  EXPECT_EQ(FirstLineLength("\xFF\xFEx\0\n"s), std::string::npos);
}

}  // namespace
