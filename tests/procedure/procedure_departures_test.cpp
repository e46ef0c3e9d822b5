// Where "Begin" is sounder than a plain reading of its steps: sizes of 2 GiB
// and more, a 9.x restart that must not rebuild the server parameter file
// from a stale text file, the 8.0.4 archive destination line, the proof
// after a change, and the free-space test's question and drive.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "paramfile/parameter_file.h"
#include "platform/fake/fake_drive_space.h"
#include "platform/fake/scripted_view.h"
#include "played_procedure_fixture.h"
#include "procedure/procedure.h"
#include "procedure/run_report.h"

namespace {

namespace fs = std::filesystem;
using platform::fake::BoxKind;
using platform::fake::View;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

class ProcedureDepartureTest : public testing_support::PlayedProcedureFixture {
 protected:
  bool Has(const std::string& line) const {
    const auto journal = MarkedEntries();
    return std::find(journal.begin(), journal.end(), line) != journal.end();
  }
};

// A file of the given size that takes no room (sparse).
void MakeSparseFile(const fs::path& path, long long size) {
  const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, size), 0);
  close(fd);
}

TEST_F(ProcedureDepartureTest, FreeSpaceIsReckonedWithSizesOf2GiBAndMore) {
  // A 3 GiB control file and two 2 GiB groups: 32-bit sums would wrap.
  MakeSparseFile(DriveC("oracle/oradata/ORCL/CONTROL01.CTL"), 3221225472LL);
  model.controlFiles = "C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL";
  for (auto& group : model.groups) {
    group.bytes = "2147483648";
  }
  platform::fake::SetDriveFreeBytes(3, 7516192767LL);  // one byte short
  Run();
  const auto journal = MarkedEntries();
  ASSERT_GE(journal.size(), 3u);
  EXPECT_EQ(journal[journal.size() - 3],
            "  It's necessary to have minimum 3221225472+2*2147483648 = 7516192768");
  EXPECT_EQ(journal[journal.size() - 2], "  We have only 7516192767");
  EXPECT_EQ(journal.back(), "[1]   It's not enough free space! Processing is not possible");
  ASSERT_FALSE(View().boxes.empty());
  EXPECT_EQ(View().boxes[0].kind, BoxKind::Message);
  EXPECT_EQ(View().boxes[0].text, "It's not enough free space! Processing is not possible");
}

TEST_F(ProcedureDepartureTest, RoomForOneCopyButNotTwoAsksAndOkGoesOn) {
  // The size is the first control file's; the copy is made of the last one.
  MakeSparseFile(DriveC("oracle/oradata/ORCL/BIG.CTL"), 3221225472LL);
  model.controlFiles =
      "C:\\oracle\\oradata\\ORCL\\BIG.CTL, C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL";
  for (auto& group : model.groups) {
    group.bytes = "2147483648";
  }
  // Enough for the sum, not for the doubled redo logs (11811160064).
  platform::fake::SetDriveFreeBytes(3, 11811160063LL);
  View().questionAnswers = {true};
  Run();
  ASSERT_FALSE(View().boxes.empty());
  EXPECT_EQ(View().boxes[0].kind, BoxKind::Question);
  EXPECT_EQ(View().boxes[0].caption, "KELDAR_PREP");
  EXPECT_EQ(View().boxes[0].text,
            "Your free space is about to finish! Processing is possible, but future logfile "
            "switching can be impossible!\nDelete some unususal files or provide another drive "
            "with more free space!\nContinue processing?");
  EXPECT_TRUE(Has("  Try to add new control file... ")) << testing::PrintToString(MarkedEntries());
  EXPECT_EQ(platform::fake::DriveQueries(), std::vector<int>{3});
}

TEST_F(ProcedureDepartureTest, TheBackupDirectorysDriveIsQueried) {
  EXPECT_EQ(DriveNumber('A'), 1);
  EXPECT_EQ(DriveNumber('a'), 1);
  EXPECT_EQ(DriveNumber('R'), 18);
  EXPECT_EQ(DriveNumber('z'), 26);
  EXPECT_EQ(DriveNumber('\\'), -1);
  EXPECT_EQ(DriveNumber('1'), -1);
  fs::create_directories(dir.Path() / "r" / "BK");
  form.Edit1.SetText("R:\\BK");
  form.BackupDir = "R:\\BK";
  model.controlFiles = "C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL";
  Run();
  EXPECT_EQ(platform::fake::DriveQueries(), (std::vector<int>{18, 18}));
}

TEST_F(ProcedureDepartureTest, ControlFileListsAreSplitAtCommas) {
  struct Case {
    const char* value;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"A, B,C", {"A", "B", "C"}},
      {"A", {"A"}},
      {" A", {""}},
      {"A,", {"A", ""}},
      {"A,,B", {"A", ",B"}},
      {"C:\\a b\\X.CTL,  D:\\Y.CTL", {"C:\\a b\\X.CTL", "D:\\Y.CTL"}},
  };
  for (const Case& c : cases) {
    ClearJournal();
    SplitControlFiles(c.value);
    EXPECT_EQ(FileList, c.entries) << c.value;
    // An empty entry is journalled as a blank line of the log file only.
    std::vector<std::string> shown;
    for (const std::string& entry : c.entries) {
      if (!entry.empty()) {
        shown.push_back("  " + entry);
      }
    }
    EXPECT_EQ(Entries(), shown) << c.value;
  }
}

TEST_F(ProcedureDepartureTest, OnlyArchiveLogModeMissingOn9xLeavesAStaleTextFileAlone) {
  Use92();
  model.logMode = "NOARCHIVELOG";
  // A text parameter file of an earlier run, perhaps of another instance.
  WriteBytes(DriveC("pfile.ora"), "*.db_name='OTHER'\n");
  Run();
  EXPECT_EQ(kinds,
            (std::vector<std::string>{"create pfile", "shutdown immediate", "startup mount"}));
  EXPECT_TRUE(Has("  Try to change ARCHIVELOG mode..."));
  EXPECT_TRUE(Finished());
}

TEST_F(ProcedureDepartureTest, A9xRunThatEditedTheTextFileRebuildsTheServerParameterFile) {
  Use92();
  model.archiver = "STOPPED";
  Run();
  EXPECT_EQ(kinds, (std::vector<std::string>{"create pfile", "create pfile", "shutdown immediate",
                                             "create spfile", "startup open"}));
  // Rewritten in text mode: CR LF line ends.
  EXPECT_EQ(ReadBytes(DriveC("pfile.ora")),
            "*.control_files='C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL'\r\n*.db_name='ORCL'\r\n\r\n"
            "*.log_archive_start = true\r\n");
  EXPECT_TRUE(Finished());
}

TEST_F(ProcedureDepartureTest, The804DestinationLineEndsInADoubledBackslashAndAnEmptyLine) {
  OracleHome = "C:\\orant";
  model.banner = "Oracle8 Enterprise Edition Release 8.0.4.0.0 - Production";
  model.archiver = "STOPPED";
  model.destinations = {{"LOG_ARCHIVE_DEST", "%ORACLE_HOME%\\database\\archive"}};
  Run();
  const std::string init = ReadBytes(DriveC("orant/DATABASE/initORCL.ora"));
  // No reading of the backslash swallows the next line: escaped, "\\" is one;
  // as a continuation, the last one joins the empty line.
  EXPECT_NE(init.find("# log_archive_start = true\r\n"
                      "log_archive_dest = C:\\BACKUP\\ArchLog\\\\\r\n"
                      "\r\n"
                      "log_archive_start = true\r\n"),
            std::string::npos)
      << init;
  // Read back as a parameter file is read: the next line is its own.
  EXPECT_EQ(ReadParameterValue("C:\\orant\\DATABASE\\initORCL.ora", "log_archive_start"), "true");
  EXPECT_TRUE(fs::is_directory(DriveC("BACKUP/ArchLog")));
  // 8.0.4 runs svrmgr30 through the batch file that sets the SID.
  EXPECT_EQ(ReadBytes(DriveC("svrORCL.bat")),
            "SET %ORACLE_SID=ORCL\r\nC:\\orant\\BIN\\svrmgr30.exe @c:\\sORCL.sql");
  EXPECT_EQ(CommandString, "c:\\svrORCL.bat ");
  EXPECT_EQ(ToolCommand, "c:\\svrORCL.bat ");
  EXPECT_EQ(ScriptArgument, "0");
  EXPECT_TRUE(Has("  c:\\svrORCL.bat "));
  EXPECT_TRUE(Has("connect internal/********@ORCL;"));
  for (const std::string& line : form.Memo1.Lines()) {
    EXPECT_EQ(line.find(testing_support::kPassword), std::string::npos) << line;
  }
  EXPECT_TRUE(Finished());
}

TEST_F(ProcedureDepartureTest, AChangedServerThatStillLacksSettingsSaysWhichOnes) {
  // The restart runs, but the server takes nothing of the edits.
  model.archiver = "STOPPED";
  model.logMode = "NOARCHIVELOG";
  model.charset = "US7ASCII";
  onScript = [this](const std::string& kind) {
    if (kind == "CHARACTER SET") {
      model.charset = "CL8MSWIN1251";
    }
  };
  Run();
  const auto journal = MarkedEntries();
  ASSERT_GE(journal.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(journal.end() - 7, journal.end()),
            (std::vector<std::string>{
                "[1]   Still not set up after preparing: ARCHIVELOG mode",
                "[1]   Still not set up after preparing: automatic archiving",
                "  Processing complete",
                "  --------------------------------",
                "  Creating KELDAR.INI....",
                "  --------------------------------",
                "  You can try to run KELDAR.EXE!",
            }));
  EXPECT_TRUE(fs::exists(Here("keldar.ini")));
  // Completed, but not ready: the report says what is still missing.
  const RunReport& report = LastRunReport();
  EXPECT_TRUE(report.completed);
  EXPECT_FALSE(report.ready);
  EXPECT_FALSE(StateOf(report.after, Setting::ArchiveLogMode).inOrder);
  EXPECT_FALSE(StateOf(report.after, Setting::AutoArchive).inOrder);
  EXPECT_TRUE(StateOf(report.after, Setting::ArchiveDestination).inOrder);
}

TEST_F(ProcedureDepartureTest, EachMissingSettingIsNamedAfterAChange) {
  model.charset = "US7ASCII";
  model.controlFiles = "C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL";
  // Nothing the utility does reaches the server.
  Run();
  const auto journal = MarkedEntries();
  // The character set is proved right after its change: the run stops there.
  EXPECT_EQ(journal.back(),
            "[1]   Character set is still US7ASCII instead of CL8MSWIN1251 after the attempt to "
            "change it. Processing is not possible!");
}

TEST_F(ProcedureDepartureTest, AControlFileThatDoesNotShowUpIsReportedAndTheRunGoesOn) {
  model.controlFiles = "C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL";
  Run();
  EXPECT_TRUE(Has("[1]   Control files tuning failed with no reason"));
  EXPECT_TRUE(
      Has("[1]   Still not set up after preparing: a control file in the backup "
          "directory"));
  EXPECT_TRUE(Has("  Processing complete"));
  EXPECT_TRUE(Finished());
  EXPECT_TRUE(fs::exists(DriveC("BACKUP/CONTROL02.CTL")));
}

TEST_F(ProcedureDepartureTest, ARunThatChangedNothingDoesNotCheckAgain) {
  Run();
  const auto& statements = platform::fake::Database().statements;
  EXPECT_EQ(std::count_if(statements.begin(), statements.end(),
                          [](const std::string& s) { return s.rfind("SELECT VALUE$", 0) == 0; }),
            1);
}

TEST_F(ProcedureDepartureTest, TheBasicParametersAreSavedOnceAndKeptAfterwards) {
  Run();
  const std::string saved = ReadBytes(DriveC("KELDPREP/pfileORCL.ora"));
  EXPECT_EQ(saved, ReadBytes(DriveC("oracle/ora81/DATABASE/initORCL.ora")));
  WriteBytes(DriveC("oracle/ora81/DATABASE/initORCL.ora"),
             std::string(testing_support::kInit81) + "log_archive_start = true\n");
  Run();
  EXPECT_EQ(ReadBytes(DriveC("KELDPREP/pfileORCL.ora")), saved);
  EXPECT_FALSE(Has("  Basic IPFILE parameters are stored in C:\\KELDPREP\\pfileORCL.ora"));
}

TEST_F(ProcedureDepartureTest, ParameterFilesAreFoundFromTheInitFile) {
  struct Case {
    const char* init;
    int button;
    const char* initFilePath;
    const char* spfilePath;
  };
  const Case cases[] = {
      {"db_name = ORCL\nSPFILE='C:\\x\\sp.ora'\n", kRelease81,
       "C:\\oracle\\ora81\\DATABASE\\initORCL.ora", ""},
      {"IFILE='D:\\x\\init.ora'\n", kRelease81, "D:\\x\\init.ora", ""},
      {"IFILE=\"D:\\x\\init.ora\"\n", kRelease81, "D:\\x\\init.ora", ""},
      {"IFILE=D:\\x\\init.ora\n", kRelease81, "D:\\x\\init.ora", ""},
      {"SPFILE='C:\\ORA\\SPFILEORCL.ORA'\n", kRelease81, "", "C:\\ORA\\SPFILEORCL.ORA"},
      {"SPFILE=C:\\ORA\\SPFILEORCL.ORA\n", kRelease81, "", ":\\ORA\\SPFILEORCL.OR"},
      {"# nothing\n", kRelease804, "C:\\oracle\\ora81\\DATABASE\\initORCL.ora", ""},
  };
  for (const Case& c : cases) {
    WriteBytes(DriveC("oracle/ora81/DATABASE/initORCL.ora"), c.init);
    form.InitFilePath.clear();
    SpfilePath.clear();
    ChooseRelease(c.button);
    TakeReleaseChoice();
    DiscoverParameterFiles();
    EXPECT_EQ(form.InitFilePath, c.initFilePath) << c.init;
    EXPECT_EQ(SpfilePath, c.spfilePath) << c.init;
  }
}

TEST_F(ProcedureDepartureTest, ASecondClickDuringARunStartsNothing) {
  int inner = 0;
  model.archiver = "STOPPED";
  onScript = [this, &inner](const std::string&) {
    // The operator clicks "Begin" while the utility runs.
    const std::size_t before = platform::fake::Database().logons.size();
    form.Button2Click();
    inner += static_cast<int>(platform::fake::Database().logons.size() - before);
  };
  Run();
  EXPECT_EQ(inner, 0);
  EXPECT_TRUE(Finished());
}

}  // namespace
