// Names for new files in the backup directory: free names, the running
// number, and the counter carried from one call to the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/backup_file_name.h"
#include "support/form_fixture.h"

namespace {

using Lines = std::vector<std::string>;
using testing_support::WriteBytes;

class UniqueBackupFileNameTest : public testing_support::FormFixture {
 protected:
  Lines Entries() const { return Lines(form.Memo1.Lines().begin() + 1, form.Memo1.Lines().end()); }
  // Natively a Windows path is one file name in the current directory.
  void Take(const std::string& path) { WriteBytes(dir.Path() / path, "x"); }
};

TEST_F(UniqueBackupFileNameTest, NumbersTakenNamesAndCarriesTheCounter) {
  struct Case {
    std::string what;
    std::string backupDir;
    Lines taken;
    int counterBefore;
    std::string member;
    std::string expected;
    int counterAfter;
  };
  const Case cases[] = {
      {"free name", "D:\\BK", {}, 0, "C:\\ORADATA\\REDO02.LOG", "D:\\BK\\REDO02.LOG", 0},
      {"taken name",
       "D:\\BK",
       {"D:\\BK\\REDO01.LOG"},
       0,
       "C:\\ORADATA\\REDO01.LOG",
       "D:\\BK\\REDO02.LOG",
       3},
      {"two digits keep earlier tries",
       "D:\\BK",
       {"D:\\BK\\REDO09.LOG", "D:\\BK\\REDO010.LOG"},
       0,
       "C:\\ORADATA\\REDO09.LOG",
       "D:\\BK\\REDO0111.LOG",
       12},
      {"never below the counter",
       "D:\\BK",
       {"D:\\BK\\REDO01.LOG"},
       4,
       "C:\\ORADATA\\REDO01.LOG",
       "D:\\BK\\REDO04.LOG",
       5},
      {"a letter starts at 0",
       "D:\\BK",
       {"D:\\BK\\REDOA.LOG"},
       0,
       "C:\\ORADATA\\REDOA.LOG",
       "D:\\BK\\REDO0.LOG",
       1},
      {"a dot in the backup directory stays",
       "D:\\BACK.UP",
       {"D:\\BACK.UP\\REDO01.LOG"},
       0,
       "C:\\ORADATA\\REDO01.LOG",
       "D:\\BACK.UP\\REDO02.LOG",
       3},
      {"a name without a dot",
       "D:\\BK",
       {"D:\\BK\\REDO1"},
       0,
       "C:\\ORADATA\\REDO1",
       "D:\\BK\\REDO2",
       3},
      {"member after a drive colon", "D:\\BK", {}, 0, "C:REDO03.LOG", "D:\\BK\\REDO03.LOG", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::ScopedTempDir caseDir;
    form.Memo1.SetLines({""});
    form.BackupDir = c.backupDir;
    form.BackupNameCounter = c.counterBefore;
    for (const std::string& path : c.taken) {
      testing_support::WriteBytes(caseDir.Path() / path, "x");
    }
    EXPECT_EQ(UniqueBackupFileName(c.member), c.expected);
    EXPECT_EQ(form.BackupNameCounter, c.counterAfter);
    const Lines journal = c.taken.empty() ? Lines{} : Lines{"  Creating name " + c.expected};
    EXPECT_EQ(Entries(), journal);
  }
}

TEST_F(UniqueBackupFileNameTest, ANumberUsedOnceIsNotOfferedAgainLaterInTheRun) {
  form.BackupDir = "D:\\BK";
  Take("D:\\BK\\REDO01.LOG");
  Take("D:\\BK\\REDO02.LOG");
  Take("D:\\BK\\REDO03.LOG");
  EXPECT_EQ(UniqueBackupFileName("C:\\A\\REDO01.LOG"), "D:\\BK\\REDO04.LOG");
  Take("D:\\BK\\CTL1.CTL");
  EXPECT_EQ(UniqueBackupFileName("C:\\A\\CTL1.CTL"), "D:\\BK\\CTL5.CTL");
  EXPECT_EQ(form.BackupNameCounter, 6);
}

}  // namespace
