// ConvertParameterFile over the fake process starts: the statement, the
// result read from the spool, the text file of an earlier run removed before
// the server writes a new one, and the switch-over of init<SID>.ora, which
// happens only once the server parameter file was made.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "app/run_state.h"
#include "paramfile/parameter_file_conversion.h"
#include "platform/fake/scripted_view.h"
#include "script_fixture.h"

namespace {

using platform::fake::Processes;
using platform::fake::View;
using testing_support::Lines;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

constexpr char kCreated[] = "\r\nFile created.\r\n\r\n";
constexpr char kOldInit[] = "db_name = ORCL\r\ncontrol_files = (C:\\a.ctl)\r\n";
constexpr char kPointer[] =
    "#Previous version of C:\\oracle\\ora92\\DATABASE\\initORCL.ora\r\n"
    "#was renamed to C:\\oracle\\ora92\\DATABASE\\initORCL.old\r\n"
    "#by KELDPREP.EXE 31.03.03\r\n"
    "SPFILE='C:\\oracle\\ora92\\DATABASE\\spfileORCL.ora'\r\n";

class ConversionTest : public testing_support::FakeUtilityFixture {
 protected:
  ConversionTest() {
    std::filesystem::create_directories(Database());
    WriteBytes(Database() / "initORCL.ora", kOldInit);
  }
  std::filesystem::path Database() const { return DriveC("oracle/ora92/DATABASE"); }
  std::filesystem::path ProgramCopy() const { return dir.Path() / "program" / "initORCL.old"; }
  bool Contains(const std::string& entry) const {
    for (const std::string& line : Entries()) {
      if (line == entry) {
        return true;
      }
    }
    return false;
  }
  // Position of the first journal line equal to entry, or -1.
  int IndexOf(const std::string& entry) const {
    const Lines entries = Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i] == entry) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }
};

TEST_F(ConversionTest, StatementPerModeWithApostrophesDoubled) {
  struct Case {
    int mode;
    std::string path;
    std::string body;
  };
  const Case cases[] = {
      {0, "", "create pfile='c:\\pfile.ora' from spfile;\r\n"},
      {0, "C:\\Bob's tools\\init.ora", "create pfile='C:\\Bob''s tools\\init.ora' from spfile;\r\n"},
      {1, "", "create spfile from pfile='c:\\pfile.ora';\r\n"},
      {7, "c:\\x'); drop table t; --.ora",
       "create spfile from pfile='c:\\x''); drop table t; --.ora';\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    scriptsSeen.clear();
    PlayUtility({kCreated});
    EXPECT_EQ(ConvertParameterFile(c.mode, c.path), 0);
    ASSERT_EQ(scriptsSeen.size(), 1u);
    EXPECT_EQ(scriptsSeen[0], "spool off;\r\nspool svrORCL.log;\r\n" + c.body + "exit;\r\n");
  }
}

TEST_F(ConversionTest, ResultComesFromTheSpool) {
  struct Case {
    const char* what;
    const char* spool;  // nullptr: the utility writes none
    int result;
  };
  const Case cases[] = {
      {"created", kCreated, 0},
      {"created, case ignored", "FILE CREATED.\r\n", 0},
      {"refused", "create pfile='c:\\pfile.ora' from spfile\r\n*\r\nERROR at line 1:\r\n"
                  "ORA-01565: error in identifying file '?/dbs/spfile@.ora'\r\n\r\n", -3},
      {"refused logon", "ERROR:\r\nORA-01017: invalid username/password; logon denied\r\n\r\n"
                        "SP2-0640: Not connected\r\n", -3},
      {"created but an ORA- line as well", "ORA-00600: internal error\r\nFile created.\r\n", -3},
      {"no spool", nullptr, -3},
  };
  for (const Case& c : cases) {
    for (int mode : {0, 1}) {
      SCOPED_TRACE(std::string(c.what) + ", mode " + std::to_string(mode));
      PlayUtility(c.spool != nullptr ? std::vector<std::string>{c.spool} : std::vector<std::string>{});
      EXPECT_EQ(ConvertParameterFile(mode, ""), c.result);
    }
  }
}

TEST_F(ConversionTest, TextFileOfAnEarlierRunIsGoneBeforeMode0Runs) {
  WriteBytes(DriveC("pfile.ora"), "*.db_name='OTHER'\r\n");
  bool staleAtStart = true;
  Processes().onStart = [&](const platform::fake::ProcessCall&) {
    staleAtStart = std::filesystem::exists(DriveC("pfile.ora"));
    return true;
  };
  PlayUtility({"ORA-01565: error in identifying file\r\n"});
  EXPECT_EQ(ConvertParameterFile(0, ""), -3);
  EXPECT_FALSE(staleAtStart);
  EXPECT_FALSE(std::filesystem::exists(DriveC("pfile.ora")));

  // Mode 1 reads the file: it is left alone.
  WriteBytes(DriveC("pfile.ora"), "*.db_name='ORCL'\r\n");
  PlayUtility({kCreated});
  EXPECT_EQ(ConvertParameterFile(1, ""), 0);
  EXPECT_TRUE(std::filesystem::exists(DriveC("pfile.ora")));
}

TEST_F(ConversionTest, UtilityThatCannotBeStartedChangesNoFile) {
  ReleaseKind = kRelease9;
  form.InitFilePath = "C:\\oracle\\ora92\\DATABASE\\initORCL.ora";
  Processes().onStart = [](const platform::fake::ProcessCall&) { return false; };
  EXPECT_EQ(ConvertParameterFile(1, ""), -2);
  EXPECT_EQ(Entries().back(),
            "  It's impossible to run C:\\oracle\\ora92\\BIN\\sqlplusw.exe to shutdown database!");
  EXPECT_FALSE(std::filesystem::exists(ProgramCopy()));
  EXPECT_FALSE(std::filesystem::exists(Database() / "initORCL.old"));
  EXPECT_EQ(ReadBytes(Database() / "initORCL.ora"), kOldInit);
}

TEST_F(ConversionTest, FirstSwitchOverSavesInitFileAndPointsItAtTheServerParameterFile) {
  form.InitFilePath = "C:\\oracle\\ora92\\DATABASE\\initORCL.ora";
  PlayUtility({kCreated, kCreated});
  ASSERT_EQ(ConvertParameterFile(1, ""), 0);
  EXPECT_EQ(ReadBytes(ProgramCopy()), kOldInit);
  EXPECT_EQ(ReadBytes(Database() / "initORCL.old"), kOldInit);
  EXPECT_EQ(ReadBytes(Database() / "initORCL.ora"), kPointer);
  EXPECT_FALSE(std::filesystem::exists(Database() / "initORCL.ora.new"));
  // The retired name is the database-folder copy just made: the rename fails.
  const std::string renameEntry =
      "  File C:\\oracle\\ora92\\DATABASE\\initORCL.ora has not been renamed into "
      "C:\\oracle\\ora92\\DATABASE\\initORCL.old, error number " +
      std::to_string(EEXIST);
  const int rename = IndexOf(renameEntry);
  ASSERT_GE(rename, 0);
  // The switch-over's entries, the empty one included, come before the spool.
  EXPECT_LT(IndexOf("  ------------- Results ------------"), rename);
  EXPECT_LT(rename, IndexOf("File created."));
  const std::string log = ReadBytes(Here("ou310303.log"));
  // The empty entry (a blank line) between the rename entry and the spool,
  // whose own first line is blank.
  EXPECT_NE(log.find("error number " + std::to_string(EEXIST) + "\r\n\r\n\r\nFile created."),
            std::string::npos);
  EXPECT_TRUE(View().boxes.empty());

  // Second call: the program-folder copy marks the switch-over as done.
  ClearJournal();
  WriteBytes(Database() / "initORCL.ora", "SPFILE='elsewhere'\r\n");
  ASSERT_EQ(ConvertParameterFile(1, ""), 0);
  EXPECT_EQ(ReadBytes(Database() / "initORCL.ora"), "SPFILE='elsewhere'\r\n");
  EXPECT_EQ(ReadBytes(ProgramCopy()), kOldInit);
  EXPECT_EQ(IndexOf(renameEntry), -1);
}

TEST_F(ConversionTest, SwitchOverOfAnIfileElsewhereRenamesItBesideItself) {
  std::filesystem::create_directories(DriveC("ora/admin"));
  WriteBytes(DriveC("ora/admin/initORCL_0.ora"), "db_name = ORCL\r\n");
  WriteBytes(Database() / "initORCL.ora", "IFILE=C:\\ora\\admin\\initORCL_0.ora\r\n");
  form.InitFilePath = "C:\\ora\\admin\\initORCL_0.ora";
  PlayUtility({kCreated});
  ASSERT_EQ(ConvertParameterFile(1, "C:\\x.ora"), 0);
  EXPECT_TRUE(Contains(
      "  File C:\\ora\\admin\\initORCL_0.ora has been renamed into C:\\ora\\admin\\initORCL_0.old "
      "successfully!"));
  EXPECT_EQ(ReadBytes(DriveC("ora/admin/initORCL_0.old")), "db_name = ORCL\r\n");
  EXPECT_FALSE(std::filesystem::exists(DriveC("ora/admin/initORCL_0.ora")));
  EXPECT_EQ(ReadBytes(Database() / "initORCL.ora"), kPointer);
  EXPECT_EQ(ReadBytes(Database() / "initORCL.old"), "IFILE=C:\\ora\\admin\\initORCL_0.ora\r\n");
}

TEST_F(ConversionTest, WithoutTextParameterFileOrOn8xOnlyCopiesAreMade) {
  struct Case {
    int release;
    std::string initFilePath;
  };
  const Case cases[] = {{kRelease9, ""},
                        {kRelease81, "C:\\oracle\\ora92\\DATABASE\\initORCL.ora"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    std::filesystem::remove(ProgramCopy());
    std::filesystem::remove(Database() / "initORCL.old");
    ClearJournal();
    UseRelease(c.release);
    form.InitFilePath = c.initFilePath;
    PlayUtility({kCreated});
    ASSERT_EQ(ConvertParameterFile(1, ""), 0);
    EXPECT_EQ(ReadBytes(ProgramCopy()), kOldInit);
    EXPECT_EQ(ReadBytes(Database() / "initORCL.old"), kOldInit);
    EXPECT_EQ(ReadBytes(Database() / "initORCL.ora"), kOldInit);
    for (const std::string& line : Entries()) {
      EXPECT_EQ(line.find("renamed"), std::string::npos) << line;
    }
  }
}

TEST_F(ConversionTest, CopiesNeverOverwriteAnExistingDatabaseFolderCopy) {
  WriteBytes(Database() / "initORCL.old", "older\r\n");
  form.InitFilePath = "";
  PlayUtility({kCreated});
  ASSERT_EQ(ConvertParameterFile(1, ""), 0);
  EXPECT_EQ(ReadBytes(Database() / "initORCL.old"), "older\r\n");
  EXPECT_EQ(ReadBytes(ProgramCopy()), kOldInit);
}

TEST_F(ConversionTest, RefusedServerParameterFileLeavesInitFileAsItWas) {
  form.InitFilePath = "C:\\oracle\\ora92\\DATABASE\\initORCL.ora";
  PlayUtility({"create spfile from pfile='c:\\pfile.ora'\r\n*\r\nERROR at line 1:\r\n"
               "ORA-32002: cannot create SPFILE already being used by the instance\r\n\r\n"});
  EXPECT_EQ(ConvertParameterFile(1, ""), -3);
  EXPECT_EQ(ReadBytes(Database() / "initORCL.ora"), kOldInit);
  EXPECT_FALSE(std::filesystem::exists(ProgramCopy()));
  EXPECT_FALSE(std::filesystem::exists(Database() / "initORCL.old"));
  for (const std::string& line : Entries()) {
    EXPECT_EQ(line.find("renamed"), std::string::npos) << line;
  }
  // The spool shows why, and the frame is whole.
  EXPECT_TRUE(Contains("ORA-32002: cannot create SPFILE already being used by the instance"));
  EXPECT_EQ(Entries().back(), "  ------------ End -----------------");
}

TEST_F(ConversionTest, PointerFileThatCannotBeWrittenIsReportedAndInitFileKept) {
  form.InitFilePath = "C:\\oracle\\ora92\\DATABASE\\initORCL.ora";
  // Something that is no file stands where the pointer file is written first.
  std::filesystem::create_directories(Database() / "initORCL.ora.new");
  PlayUtility({kCreated});
  EXPECT_EQ(ConvertParameterFile(1, ""), 0);
  EXPECT_EQ(ReadBytes(Database() / "initORCL.ora"), kOldInit);
  ASSERT_EQ(View().boxes.size(), 1u);
  EXPECT_EQ(View().boxes[0].text,
            "It's impossible to create file C:\\oracle\\ora92\\DATABASE\\initORCL.ora.  "
            "Processing is not possible!");
}

TEST_F(ConversionTest, NamesOfTheSwitchOver) {
  EXPECT_EQ(InstanceInitFile(), "C:\\oracle\\ora92\\DATABASE\\initORCL.ora");
  EXPECT_EQ(DatabaseFolderCopy(), "C:\\oracle\\ora92\\DATABASE\\initORCL.old");
  EXPECT_EQ(ServerParameterFile(), "C:\\oracle\\ora92\\DATABASE\\spfileORCL.ora");
  EXPECT_EQ(RetiredParameterFileName("C:\\ora\\admin\\init.ORCL.ora"), "C:\\ora\\admin\\init.ORCL.old");
  EXPECT_EQ(RetiredParameterFileName("D:\\p\\initORCL"), "D:\\p\\initORCL.old");
}

}  // namespace
