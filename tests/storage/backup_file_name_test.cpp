// Names for new files in the backup directory: free names, the running
// number, and the counter carried from one call to the next.
#include <gtest/gtest.h>

#include <filesystem>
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
  // The backup directory is a folder of the current directory: under Windows
  // it is made first; natively "BK\REDO01.LOG" is one file name, found the same.
  static void Take(const std::string& path) {
    const std::filesystem::path file(path);
    if (file.has_parent_path()) {
      std::filesystem::create_directories(file.parent_path());
    }
    WriteBytes(file, "x");
  }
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
      {"free name", "BK", {}, 0, "C:\\ORADATA\\REDO02.LOG", "BK\\REDO02.LOG", 0},
      {"taken name", "BK", {"BK\\REDO01.LOG"}, 0, "C:\\ORADATA\\REDO01.LOG", "BK\\REDO02.LOG", 3},
      {"two digits keep earlier tries",
       "BK",
       {"BK\\REDO09.LOG", "BK\\REDO010.LOG"},
       0,
       "C:\\ORADATA\\REDO09.LOG",
       "BK\\REDO0111.LOG",
       12},
      {"never below the counter",
       "BK",
       {"BK\\REDO01.LOG"},
       4,
       "C:\\ORADATA\\REDO01.LOG",
       "BK\\REDO04.LOG",
       5},
      {"a letter starts at 0",
       "BK",
       {"BK\\REDOA.LOG"},
       0,
       "C:\\ORADATA\\REDOA.LOG",
       "BK\\REDO0.LOG",
       1},
      {"a dot in the backup directory stays",
       "BACK.UP",
       {"BACK.UP\\REDO01.LOG"},
       0,
       "C:\\ORADATA\\REDO01.LOG",
       "BACK.UP\\REDO02.LOG",
       3},
      {"a name without a dot", "BK", {"BK\\REDO1"}, 0, "C:\\ORADATA\\REDO1", "BK\\REDO2", 3},
      {"member after a drive colon", "BK", {}, 0, "C:REDO03.LOG", "BK\\REDO03.LOG", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::ScopedTempDir caseDir;
    form.Memo1.SetLines({""});
    form.BackupDir = c.backupDir;
    form.BackupNameCounter = c.counterBefore;
    for (const std::string& path : c.taken) {
      Take(path);
    }
    EXPECT_EQ(UniqueBackupFileName(c.member), c.expected);
    EXPECT_EQ(form.BackupNameCounter, c.counterAfter);
    const Lines journal = c.taken.empty() ? Lines{} : Lines{"  Creating name " + c.expected};
    EXPECT_EQ(Entries(), journal);
  }
}

TEST_F(UniqueBackupFileNameTest, ANumberUsedOnceIsNotOfferedAgainLaterInTheRun) {
  form.BackupDir = "BK";
  Take("BK\\REDO01.LOG");
  Take("BK\\REDO02.LOG");
  Take("BK\\REDO03.LOG");
  EXPECT_EQ(UniqueBackupFileName("C:\\A\\REDO01.LOG"), "BK\\REDO04.LOG");
  Take("BK\\CTL1.CTL");
  EXPECT_EQ(UniqueBackupFileName("C:\\A\\CTL1.CTL"), "BK\\CTL5.CTL");
  EXPECT_EQ(form.BackupNameCounter, 6);
}

}  // namespace
