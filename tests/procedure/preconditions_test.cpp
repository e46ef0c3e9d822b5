// What a run needs to bring the server back, looked at before its first
// change: each missing piece stops the run with an error line that names it
// and the fix, before any script that changes the server has run and with the
// parameter files as they were; a server with nothing to change is not held up
// by them; --check lists each.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/fake/scripted_view.h"
#include "played_procedure_fixture.h"
#include "procedure/procedure.h"
#include "procedure/run_report.h"

namespace {

namespace fs = std::filesystem;
using testing_support::PlayedProcedureFixture;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

class PreconditionTest : public PlayedProcedureFixture {
 public:
  using PlayedProcedureFixture::DriveC;
  using PlayedProcedureFixture::Use92;
  testing_support::ServerModel& Model() { return model; }
};

struct MissingCase {
  const char* name;
  bool release9;
  std::function<void(PreconditionTest&)> arrange;
  const char* refusal;  // the error line starts with this
};

void PrintTo(const MissingCase& c, std::ostream* out) {
  *out << c.name;
}

const char kNoEntry[] =
    "SID_LIST_LISTENER=(SID_LIST=(SID_DESC=(SID_NAME=PLSExtProc)(PROGRAM=extproc)))\n";

const MissingCase kMissing[] = {
    {"BackupDirectoryMissing", false,
     [](PreconditionTest& t) { fs::remove_all(t.DriveC("BACKUP")); },
     "[1]   The backup directory C:\\BACKUP does not exist or no file can be made in it"},
    {"BackupDirectoryIsAFile", false,
     [](PreconditionTest& t) {
       fs::remove_all(t.DriveC("BACKUP"));
       WriteBytes(t.DriveC("BACKUP"), "not a folder");
     },
     "[1]   The backup directory C:\\BACKUP does not exist or no file can be made in it"},
    {"UtilityMissing", false,
     [](PreconditionTest& t) { fs::remove(t.DriveC("oracle/ora81/BIN/sqlplusw.exe")); },
     "[1]   The Oracle utility C:\\oracle\\ora81\\BIN\\sqlplusw.exe is missing"},
    {"UtilityMissing9", true,
     [](PreconditionTest& t) { fs::remove(t.DriveC("oracle/ora92/BIN/sqlplusw.exe")); },
     "[1]   The Oracle utility C:\\oracle\\ora92\\BIN\\sqlplusw.exe is missing"},
    {"ParameterFileMissing", false,
     [](PreconditionTest& t) {
       // A second run: the basic parameters were saved by the first.
       WriteBytes(t.DriveC("KELDPREP/pfileORCL.ora"), "saved");
       WriteBytes(t.DriveC("oracle/ora81/DATABASE/initORCL.ora"),
                  "IFILE='C:\\oracle\\admin\\initORCL.ora'\n");
     },
     "[1]   The parameter file C:\\oracle\\admin\\initORCL.ora is missing"},
    {"NoTextParameterFile", false,
     [](PreconditionTest& t) {
       WriteBytes(t.DriveC("KELDPREP/pfileORCL.ora"), "saved");
       WriteBytes(t.DriveC("oracle/ora81/DATABASE/initORCL.ora"), "# nothing here\n");
     },
     "[1]   No text parameter file of the instance was found in "
     "C:\\oracle\\ora81\\DATABASE\\initORCL.ora"},
    {"TextCopyOfTheServerFileBlocked9", true,
     [](PreconditionTest& t) { fs::create_directories(t.DriveC("pfile.ora")); },
     "[1]   The file c:\\pfile.ora cannot be written"},
    {"NoStaticListenerEntry", false,
     [](PreconditionTest& t) {
       WriteBytes(t.DriveC("oracle/ora81/NETWORK/ADMIN/listener.ora"), kNoEntry);
     },
     "[1]   The listener of the Oracle home has no static entry for instance ORCL (a SID_DESC "
     "with SID_NAME = ORCL in C:\\oracle\\ora81\\NETWORK\\ADMIN\\listener.ora)"},
    {"NoListenerFile9", true,
     [](PreconditionTest& t) { fs::remove(t.DriveC("oracle/ora92/NETWORK/ADMIN/listener.ora")); },
     "[1]   The listener of the Oracle home has no static entry for instance ORCL (a SID_DESC "
     "with SID_NAME = ORCL in C:\\oracle\\ora92\\NETWORK\\ADMIN\\listener.ora)"},
};

class MissingPreconditionTest : public PreconditionTest,
                                public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingPreconditionTest, StopsBeforeTheFirstChangeWithNothingChanged) {
  const MissingCase& c = GetParam();
  if (c.release9) {
    Use92();
  }
  // The first change would be the character set conversion.
  Model().charset = "US7ASCII";
  c.arrange(*this);
  const std::string init81 = ReadBytes(DriveC("oracle/ora81/DATABASE/initORCL.ora"));
  const std::string init92 = ReadBytes(DriveC("oracle/ora92/DATABASE/initORCL.ora"));
  Run();

  const std::vector<std::string> journal = Journal();
  const auto refusal = std::find_if(journal.begin(), journal.end(), [&](const std::string& line) {
    return line.rfind(c.refusal, 0) == 0;
  });
  ASSERT_NE(refusal, journal.end()) << testing::PrintToString(journal);
  EXPECT_NE(refusal->find("Nothing has been changed on the server!"), std::string::npos);
  // Only the other pieces' lines may follow; the change never begins.
  EXPECT_EQ(std::find(journal.begin(), journal.end(), "  Try to change character set... "),
            journal.end());
  const auto check = std::find(journal.begin(), journal.end(), "  Checking character settings....");
  ASSERT_NE(check, journal.end());
  for (auto line = check + 1; line != journal.end(); ++line) {
    EXPECT_EQ(line->rfind("[1] ", 0), 0u) << *line;
  }
  // No script has run but the one that saves the basic parameters (9.x).
  for (const std::string& kind : kinds) {
    EXPECT_EQ(kind, "create pfile");
  }
  EXPECT_EQ(Model().charset, "US7ASCII");
  EXPECT_EQ(ReadBytes(DriveC("oracle/ora81/DATABASE/initORCL.ora")), init81);
  EXPECT_EQ(ReadBytes(DriveC("oracle/ora92/DATABASE/initORCL.ora")), init92);
  EXPECT_FALSE(fs::exists(Here("keldar.ini")));
  EXPECT_FALSE(LastRunReport().completed);
  // The files the check made for itself are gone.
  EXPECT_FALSE(fs::exists(DriveC("BACKUP/keldprep.tmp")));
  EXPECT_FALSE(fs::exists(DriveC("keldprep.tmp")));
}

INSTANTIATE_TEST_SUITE_P(Missing, MissingPreconditionTest, ::testing::ValuesIn(kMissing),
                         [](const ::testing::TestParamInfo<MissingCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PreconditionTest, LookedAtBeforeTheFirstChangeWhereverItComes) {
  // Character set right: the first change is the control file copy, after the
  // free-space check and before its first line.
  model.controlFiles = "C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL";
  fs::remove(DriveC("oracle/ora81/BIN/sqlplusw.exe"));
  Run();
  const std::vector<std::string> journal = Journal();
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.back().rfind("[1]   The Oracle utility", 0), 0u) << journal.back();
  EXPECT_EQ(std::find(journal.begin(), journal.end(), "  Try to add new control file... "),
            journal.end());
  EXPECT_TRUE(kinds.empty());
}

TEST_F(PreconditionTest, OnlyTheArchiveSettingsToChange) {
  model.archiver = "STOPPED";
  WriteBytes(DriveC("oracle/ora81/NETWORK/ADMIN/listener.ora"), kNoEntry);
  const std::string init = ReadBytes(DriveC("oracle/ora81/DATABASE/initORCL.ora"));
  Run();
  const std::vector<std::string> journal = Journal();
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.back().rfind("[1]   The listener of the Oracle home", 0), 0u) << journal.back();
  EXPECT_EQ(ReadBytes(DriveC("oracle/ora81/DATABASE/initORCL.ora")), init);
  EXPECT_TRUE(kinds.empty());
}

TEST_F(PreconditionTest, AServerWithNothingToChangeIsNotHeldUp) {
  fs::remove(DriveC("oracle/ora81/BIN/sqlplusw.exe"));
  WriteBytes(DriveC("oracle/ora81/NETWORK/ADMIN/listener.ora"), kNoEntry);
  Run();
  EXPECT_TRUE(Finished());
  EXPECT_TRUE(LastRunReport().ready);
  EXPECT_TRUE(LastRunReport().preconditions.empty());
}

TEST_F(PreconditionTest, CheckListsEachWithoutChangingAnything) {
  model.charset = "US7ASCII";
  fs::remove(DriveC("oracle/ora81/BIN/sqlplusw.exe"));
  const std::string init = ReadBytes(DriveC("oracle/ora81/DATABASE/initORCL.ora"));
  ClearJournal();
  SettingStates states;
  ASSERT_TRUE(CheckServerOnly(states));

  const std::vector<Precondition>& found = LastRunReport().preconditions;
  ASSERT_EQ(found.size(), 4u);
  std::vector<bool> met;
  for (const Precondition& precondition : found) {
    met.push_back(precondition.met);
    EXPECT_EQ(precondition.problem.empty(), precondition.met) << precondition.what;
  }
  EXPECT_EQ(met, (std::vector<bool>{true, false, true, true}));
  const std::vector<std::string> journal = Journal();
  for (const Precondition& precondition : found) {
    const std::string line = "  Check: " + precondition.what + " - " +
                             (precondition.met ? "in order" : "missing: " + precondition.problem);
    EXPECT_NE(std::find(journal.begin(), journal.end(), line), journal.end()) << line;
  }
  EXPECT_EQ(found[1].what, "utility C:\\oracle\\ora81\\BIN\\sqlplusw.exe is there");
  EXPECT_TRUE(kinds.empty());
  EXPECT_EQ(ReadBytes(DriveC("oracle/ora81/DATABASE/initORCL.ora")), init);
  EXPECT_FALSE(fs::exists(DriveC("BACKUP/keldprep.tmp")));
}

}  // namespace
