// The values a parameter file sets, in either dialect, against what the
// server shows in force.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "restore/parameter_values.h"

namespace {

using Values = std::vector<std::string>;

TEST(ParameterValues, ReadFromEitherDialect) {
  const std::string init =
      "# control_files = (old)\n"
      "db_name = ORCL\n"
      "CONTROL_FILES = (\"C:\\A\\C1.CTL\", \"C:\\A\\C2.CTL\")  # two of them\n"
      "log_archive_start = true\n"
      "log_archive_dest = C:\\BACKUP\\ArchLog\\\\\n"
      "\n"
      "log_archive_dest_1 = 'LOCATION=C:\\BACKUP\\ArchLog'\n";
  const std::string server =
      "*.control_files='C:\\A\\C1.CTL','C:\\A\\C2.CTL'\n"
      "*.log_archive_dest_1='LOCATION=\"C:\\BACKUP\\ArchLog\"'\n"
      "*.log_archive_start=TRUE\n";
  struct Case {
    const std::string* text;
    const char* name;
    bool found;
    Values values;
  };
  const Case cases[] = {
      {&init, "control_files", true, {"C:\\A\\C1.CTL", "C:\\A\\C2.CTL"}},
      {&init, "log_archive_start", true, {"true"}},
      {&init, "log_archive_dest", true, {"C:\\BACKUP\\ArchLog\\"}},
      {&init, "log_archive_dest_1", true, {"LOCATION=C:\\BACKUP\\ArchLog"}},
      {&init, "log_archive_format", false, {}},
      {&server, "control_files", true, {"C:\\A\\C1.CTL", "C:\\A\\C2.CTL"}},
      {&server, "log_archive_dest_1", true, {"LOCATION=\"C:\\BACKUP\\ArchLog\""}},
      {&server, "LOG_ARCHIVE_START", true, {"TRUE"}},
  };
  for (const Case& c : cases) {
    bool found = false;
    EXPECT_EQ(ParameterValues(*c.text, c.name, found), c.values) << c.name;
    EXPECT_EQ(found, c.found) << c.name;
  }
}

TEST(ParameterValues, ALaterLineWins) {
  bool found = false;
  EXPECT_EQ(ParameterValues("a = 1\nb = 2\na = 3\n", "a", found), Values{"3"});
}

TEST(ParameterValues, ShownValuesCompareWithoutRegardToCase) {
  EXPECT_EQ(ShownValues("C:\\A\\C1.CTL, C:\\A\\C2.CTL"),
            (Values{"C:\\A\\C1.CTL", "C:\\A\\C2.CTL"}));
  EXPECT_EQ(ShownValues(""), Values{});
  EXPECT_TRUE(SameValues({"c:\\a\\c1.ctl", "TRUE"}, {"C:\\A\\C1.CTL", "true"}));
  EXPECT_FALSE(SameValues({"C:\\A\\C1.CTL"}, {"C:\\A\\C1.CTL", "C:\\BACKUP\\C2.CTL"}));
  EXPECT_FALSE(SameValues({"C:\\A\\C1.CTL"}, {"C:\\A\\C2.CTL"}));
}

}  // namespace
