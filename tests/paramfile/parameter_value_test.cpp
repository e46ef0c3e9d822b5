// Reading one parameter's value, and the two text helpers the editors share.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "paramfile/parameter_file.h"
#include "support/form_fixture.h"

namespace {

using platform::fake::View;
using testing_support::WriteBytes;

class ReadParameterValueTest : public testing_support::FormFixture {};

TEST_F(ReadParameterValueTest, MatchesNameAndEqualsExactlyAndCleansTheValue) {
  struct Case {
    const char* what;
    std::string name;
    std::string bytes;
    std::string value;
  };
  const std::string longValue(5000, 'x');
  const Case cases[] = {
      {"blanks around =", "db_name", "db_name = ORCL\r\n", "ORCL"},
      {"no blanks", "db_name", "db_name=ORCL\r\n", "ORCL"},
      {"two blanks before =", "db_name", "db_name  = ORCL\r\n", ""},
      {"other case", "db_name", "DB_NAME=ORCL\r\n", ""},
      {"leading blank", "db_name", " db_name=ORCL\r\n", ""},
      {"leading tab", "db_name", "\tdb_name=ORCL\r\n", ""},
      {"commented", "db_name", "#db_name=ORCL\r\n", ""},
      {"doubled =", "db_name", "db_name==ORCL\r\n", "ORCL"},
      {"blanks and = mixed in front", "db_name", "db_name = = =  ORCL\r\n", "ORCL"},
      {"empty value", "db_name", "db_name=\r\n", ""},
      {"longer name", "db_name", "db_name_old=X\r\ndb_name=ORCL\r\n", "ORCL"},
      {"quoted control file list", "control_files",
       "db_name = ORCL\r\ncontrol_files = (\"C:\\ORANT\\DATABASE\\ctl1ORCL.ora\", "
       "\"D:\\BACKUP\\ctl2ORCL.ora\")\r\n",
       "(\"C:\\ORANT\\DATABASE\\ctl1ORCL.ora\", \"D:\\BACKUP\\ctl2ORCL.ora\")"},
      {"server dialect", "*.control_files", "*.control_files='C:\\A.CTL','D:\\B.CTL'\r\n",
       "'C:\\A.CTL','D:\\B.CTL'"},
      {"name= later wins over name = earlier", "db_name",
       "db_name = A\r\n#\r\nprocesses = 50\r\n#\r\ndb_name=B\r\n", "B"},
      {"first of two name= lines", "db_name", "db_name=A\r\ndb_name=B\r\n", "A"},
      {"trailing blanks and comment stay", "db_name", "db_name = ORCL  # main\r\n", "ORCL  # main"},
      {"last line without line end", "IFILE", "IFILE=C:\\ORANT\\DATABASE\\cfgORCL.ora",
       "C:\\ORANT\\DATABASE\\cfgORCL.ora"},
      {"bare LF line ends", "SPFILE", "a=1\nSPFILE = C:\\sp.ora\n", "C:\\sp.ora"},
      {"no such line", "db_name", "processes = 50\r\n", ""},
      {"empty file", "db_name", "", ""},
      // Lines are read whole, however long: nothing of a long value is cut,
      // and the middle of a long line is no line start.
      {"long value read whole", "db_name", "db_name=" + longValue + "\r\n", longValue},
      {"long line, then the name", "db_name", "#" + std::string(400, '-') + "\r\ndb_name=LATE\r\n",
       "LATE"},
      {"name inside a long line is no line start", "db_name",
       "#" + std::string(198, '-') + "db_name=INSIDE\r\n", ""},
  };
  for (const Case& c : cases) {
    WriteBytes("initORCL.ora", c.bytes);
    EXPECT_EQ(ReadParameterValue("initORCL.ora", c.name), c.value) << c.what;
  }
  EXPECT_EQ(form.Memo1.Lines(), std::vector<std::string>({""}));
  EXPECT_TRUE(View().boxes.empty());
}

TEST_F(ReadParameterValueTest, MissingFileGivesEmptyAndReportsNothing) {
  EXPECT_EQ(ReadParameterValue("initNONE.ora", "db_name"), "");
  EXPECT_EQ(form.Memo1.Lines(), std::vector<std::string>({""}));
  EXPECT_TRUE(View().boxes.empty());
  EXPECT_FALSE(std::filesystem::exists("ou310303.log"));
}

TEST(StripSpaces, RemovesSpaceCharactersOnly) {
  struct Case {
    std::string text;
    std::string stripped;
  };
  const Case cases[] = {
      {"control_files = (a, b)", "control_files=(a,b)"},
      {"  lead and trail  ", "leadandtrail"},
      {"\ttab\tstays\n", "\ttab\tstays\n"},
      {"    ", ""},
      {"", ""},
      {"\xE9t\xE9 1",
       "\xE9t\xE9"
       "1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StripSpaces(c.text), c.stripped) << c.text;
  }
}

TEST(ParameterFilePath, DoublesEveryBackslashTheServerWouldTakeAsAnEscape) {
  struct Case {
    std::string path;
    std::string text;
  };
  const Case cases[] = {
      // Before a letter or digit a backslash is itself: nothing to do.
      {"C:\\BACKUP\\ArchLog", "C:\\BACKUP\\ArchLog"},
      // At the end of the value it would continue the line.
      {"C:\\BACKUP\\ArchLog\\", "C:\\BACKUP\\ArchLog\\\\"},
      // Before anything else it would escape that character.
      {"D:\\_BAK\\$X\\ArchLog", "D:\\\\_BAK\\\\$X\\ArchLog"},
      {"D:\\BACK UP\\ ARCH", "D:\\BACK UP\\\\ ARCH"},
      {"\\\\server\\share", "\\\\\\server\\share"},
      {"C:\\", "C:\\\\"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParameterFilePath(c.path), c.text) << c.path;
  }
}

TEST(ParameterBackupName, KeepsFolderShortensNameAndExtension) {
  struct Case {
    std::string path;
    std::string backup;
  };
  const Case cases[] = {
      {"C:\\ORANT\\DATABASE\\initORCL.ora", "C:\\ORANT\\DATABASE\\initOora.old"},
      {"c:\\pfile.ora", "c:\\pfileora.old"},
      {"D:\\cfg\\init.ora", "D:\\cfg\\initora.old"},
      {"initORCL.ora", "initOora.old"},
      {"db/initORCL.ora", "db/initOora.old"},
      {"C:initORCL.ora", "C:initOora.old"},
      {"C:\\cfg\\parameters", "C:\\cfg\\param.old"},
      {"C:\\ora.817\\init", "C:\\ora.817\\init.old"},
      {"C:\\cfg\\a.b.orabak", "C:\\cfg\\a.bora.old"},
      {"C:\\cfg\\file.", "C:\\cfg\\file.old"},
      {"C:\\cfg\\.ora", "C:\\cfg\\ora.old"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParameterBackupName(c.path), c.backup) << c.path;
  }
}

}  // namespace
