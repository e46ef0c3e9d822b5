// The new control file's name and the control_files value that lists it.
#include <gtest/gtest.h>

#include <string>

#include "app/run_state.h"
#include "storage/control_file_name.h"

namespace {

TEST(NewControlFilePath, RaisesTheRunningNumberAtTheReleasesPosition) {
  struct Case {
    std::string last;
    int release;
    std::string expected;
  };
  const Case cases[] = {
      {"C:\\ORACLE\\ORADATA\\ORCL\\CONTROL03.CTL", kRelease81, "D:\\BACKUP\\CONTROL04.CTL"},
      {"C:\\ORACLE\\ORADATA\\ORCL\\CONTROL03.CTL", kRelease9, "D:\\BACKUP\\CONTROL04.CTL"},
      {"C:\\ORACLE\\ORADATA\\ORCL\\CONTROL09.CTL", kRelease9, "D:\\BACKUP\\CONTROL010.CTL"},
      {"C:\\ORACLE\\ORADATA\\ORCL\\CONTROL0X.CTL", kRelease81, "D:\\BACKUP\\CONTROL09.CTL"},
      {"C:\\ORACLE\\ORADATA\\ORCL\\CONTROL00.CTL", kRelease81, "D:\\BACKUP\\CONTROL01.CTL"},
      {"C:\\ORANT\\DATABASE\\CTL1ORCL.ORA", kRelease804, "D:\\BACKUP\\CTL2ORCL.ORA"},
      {"C:\\ORANT\\DATABASE\\CTL9ORCL.ORA", kRelease804, "D:\\BACKUP\\CTL10ORCL.ORA"},
      {"C:\\ORANT\\DATABASE\\CTLXORCL.ORA", kRelease804, "D:\\BACKUP\\CTL9ORCL.ORA"},
      // The fixed position may fall into the folder: only the file name is kept.
      {"C:\\A\\C1.CTL", kRelease804, "D:\\BACKUP\\C1.CTL"},
      {"E:CONTROL01.CTL", kRelease81, "D:\\BACKUP\\CONTROL02.CTL"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NewControlFilePath(c.last, "D:\\BACKUP", c.release), c.expected) << c.last;
  }
}

// What the value looks like in each release's parameter file when the list
// is written the usual way: these are the exact bytes the server must read.
TEST(ExtendControlFilesValue, UsualFormsGetTheNewPathAsLastEntry) {
  const std::string p = "D:\\BACKUP\\CONTROL04.CTL";
  const std::string quoted81 =
      "(\"C:\\ORACLE\\ORADATA\\ORCL\\CONTROL01.CTL\", "
      "\"C:\\ORACLE\\ORADATA\\ORCL\\CONTROL02.CTL\", "
      "\"C:\\ORACLE\\ORADATA\\ORCL\\CONTROL03.CTL\")";
  const std::string server9 =
      "'C:\\ORACLE\\ORADATA\\ORCL\\CONTROL01.CTL','C:\\ORACLE\\ORADATA\\ORCL\\CONTROL02.CTL'";
  const std::string blank = "D:\\MY BACKUP\\X.CTL";
  struct Case {
    std::string what;
    std::string value;
    int release;
    std::string expected;
    std::string path = "";
  };
  const Case cases[] = {
      {"8.1 double-quoted list", quoted81, kRelease81,
       quoted81.substr(0, quoted81.size() - 2) + "\", \"" + p + "\")"},
      {"8.0.4 double-quoted list", "(\"C:\\ORANT\\DATABASE\\CTL1ORCL.ORA\")", kRelease804,
       "(\"C:\\ORANT\\DATABASE\\CTL1ORCL.ORA\", \"" + p + "\")"},
      {"9.x server list", server9, kRelease9, server9 + ", '" + p + "'"},
      {"unquoted list", "(C:\\A\\CTL1.CTL, C:\\A\\CTL2.CTL)", kRelease81,
       "(C:\\A\\CTL1.CTL, C:\\A\\CTL2.CTL, " + p + ")"},
      {"one unparenthesised path", "C:\\A\\CTL1.CTL", kRelease804, "C:\\A\\CTL1.CTL, " + p},
      {"one quoted path", "\"C:\\A\\CTL1.CTL\"", kRelease81, "\"C:\\A\\CTL1.CTL\", \"" + p + "\""},
      {"single quotes in 8.1", "('C:\\A\\X.CTL', 'C:\\A\\Y.CTL')", kRelease81,
       "('C:\\A\\X.CTL', 'C:\\A\\Y.CTL', '" + p + "')"},
      {"blanks before the parenthesis", "( \"C:\\A\\X.CTL\" )", kRelease81,
       "( \"C:\\A\\X.CTL\", \"" + p + "\" )"},
      {"comment behind", "(\"C:\\A\\X.CTL\")  # main", kRelease81,
       "(\"C:\\A\\X.CTL\", \"" + p + "\")  # main"},
      {"unquoted list, path with a blank", "C:\\A\\X.CTL", kRelease81,
       "C:\\A\\X.CTL, \"" + blank + "\"", blank},
      {"9.x, path with a blank", "C:\\A\\X.CTL", kRelease9, "C:\\A\\X.CTL, '" + blank + "'", blank},
  };
  for (const Case& c : cases) {
    const std::string path = c.path.empty() ? p : c.path;
    std::string value = "untouched";
    ASSERT_TRUE(ExtendControlFilesValue(c.value, path, c.release, value)) << c.what;
    EXPECT_EQ(value, c.expected) << c.what;
  }
}

TEST(ExtendControlFilesValue, RefusesWhatTheServerCouldNotReadBack) {
  const char* const values[] = {
      "",
      "   ",
      "(\"C:\\A\\X.CTL\",",           // the list goes on in the next line
      "(\"C:\\A\\X.CTL\"",            // no closing parenthesis
      "(C:\\A\\X.CTL, C:\\A\\Y.CTL",  // the same, unquoted
      "\"C:\\A\\X.CTL",               // no closing quote
      "(\"C:\\A\\X.CTL\",)",          // an empty entry
      "()",
      "C:\\A\\X.CTL, \\",  // continued with a backslash
      "C:\\A\\X.CTL,",
      "(\"C:\\A\\X.CTL\") extra",
  };
  for (const char* v : values) {
    std::string value = "untouched";
    EXPECT_FALSE(ExtendControlFilesValue(v, "D:\\B\\X.CTL", kRelease81, value)) << v;
    EXPECT_EQ(value, "untouched") << v;
  }
  // A new path that would close its own quotes, or no path at all.
  struct PathCase {
    const char* value;
    int release;
    const char* path;
  };
  const PathCase pathCases[] = {
      {"'C:\\A.CTL'", kRelease9, "C:\\JOHN'S\\A.CTL"},
      {"(\"C:\\A.CTL\")", kRelease81, "C:\\X\"Y\\A.CTL"},
      {"(C:\\A.CTL)", kRelease9, "C:\\JOHN'S DIR\\A.CTL"},
      {"(\"C:\\A.CTL\")", kRelease81, ""},
  };
  for (const PathCase& c : pathCases) {
    std::string value = "untouched";
    EXPECT_FALSE(ExtendControlFilesValue(c.value, c.path, c.release, value)) << c.path;
    EXPECT_EQ(value, "untouched") << c.path;
  }
}

}  // namespace
