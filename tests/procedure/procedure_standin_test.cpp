// "Begin" end to end on the native build: the stand-in sqlplusw and client
// library on shipped servers that need everything, laid out under the
// temporary drive root. The whole journal is compared with the expected file
// of the server; the files left and the server's state afterwards are the
// proof; a second run finds nothing to do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "discovery/registry_settings.h"
#include "expected_journal.h"
#include "instance.h"
#include "procedure/procedure.h"
#include "procedure/run_report.h"
#include "server_files.h"
#include "standin_procedure_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::ReadLines;

struct Server {
  const char* scenario;
  const char* windowsHome;
  const char* homeFolder;  // under drive C:
  int release;
  const char* initFile;  // the file the archive lines go into (8.x), under drive C:
  const char* releaseText;
  const char* user;
  const char* newControlFile;  // in C:\BACKUP
  const char* memberName;      // in C:\BACKUP; "#" stands for the group number
  const char* archiveLines;    // below the anchor in the init file (8.x)
  const char* controlLine;     // the new control_files line (8.x)
};

void PrintTo(const Server& server, std::ostream* out) {
  *out << server.scenario;
}

const char kArchive81[] =
    "# log_archive_start = true\r\n"
    "log_archive_dest_1 = 'LOCATION=C:\\BACKUP\\ArchLog'\r\n"
    "log_archive_start = true\r\n";
const char kControl81[] =
    "control_files = (\"C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL\", "
    "\"C:\\oracle\\oradata\\ORCL\\CONTROL02.CTL\", "
    "\"C:\\oracle\\oradata\\ORCL\\CONTROL03.CTL\", \"C:\\BACKUP\\CONTROL04.CTL\")";

#ifdef KELDPREP_BATCH_UTILITY
// 8.0.4: svrmgr30 through the batch file that sets the SID.
const Server kServers[] = {
    {"ora804_needs_everything", "C:\\orant", "orant", kRelease804, "orant/DATABASE/initORCL.ora",
     "8.0.4.0.0", "internal", "CTL3ORCL.ORA", "LOG#ORCL.ORA",
     "# log_archive_start = true\r\n"
     "log_archive_dest = C:\\BACKUP\\ArchLog\\\\\r\n"
     "\r\n"
     "log_archive_start = true\r\n",
     "control_files = (\"C:\\orant\\DATABASE\\CTL1ORCL.ORA\", "
     "\"C:\\orant\\DATABASE\\CTL2ORCL.ORA\", \"C:\\BACKUP\\CTL3ORCL.ORA\")"},
};
#else
const Server kServers[] = {
    {"ora817_needs_everything", "C:\\oracle\\ora81", "oracle/ora81", kRelease81,
     "oracle/ora81/DATABASE/initORCL.ora", "8.1.7.0.0", "SYS", "CONTROL04.CTL", "REDO0#.LOG",
     kArchive81, kControl81},
    {"ora817_ifile_needs_everything", "C:\\oracle\\ora81", "oracle/ora81", kRelease81,
     "oracle/admin/ORCL/pfile/init.ora", "8.1.7.0.0", "SYS", "CONTROL04.CTL", "REDO0#.LOG",
     kArchive81, kControl81},
    {"ora92_needs_everything", "C:\\oracle\\ora92", "oracle/ora92", kRelease9, "", "9.2.0.1.0",
     "SYS", "CONTROL04.CTL", "REDO0#.LOG", "", ""},
};
#endif

class ProcedureOnStandinTest : public testing_support::StandinProcedureFixture<Server> {
 protected:
  void SetUp() override { LayOut(GetParam().scenario, kRelease81); }

  // The day's log file as it is now: where the next run's lines begin.
  std::size_t LogSize() const { return ReadBytes(Here("ou310303.log")).size(); }

  // The run's journal, in the view and in the day's log file from logFrom on,
  // against the expected file (its form: expected/README.md).
  void ExpectJournal(const std::string& name, std::size_t logFrom) {
    const std::vector<std::string> expected =
        ReadLines(fs::path(KELDPREP_EXPECTED_DIR) / (name + ".txt"));
    ASSERT_FALSE(expected.empty()) << name;
    ExpectLines(MarkedEntries(), testing_support::ViewForm(expected), "view", name);
    const std::string log = ReadBytes(Here("ou310303.log"));
    ASSERT_GE(log.size(), logFrom);
    ExpectLines(testing_support::LogLines(log.substr(logFrom)),
                testing_support::LogForm(expected, testing_support::kFixedTimeStamp), "log file",
                name);
  }

  static void ExpectLines(const std::vector<std::string>& actual,
                          const std::vector<std::string>& expected, const char* where,
                          const std::string& name) {
    for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
      ASSERT_EQ(i < actual.size() ? actual[i] : "<none>",
                i < expected.size() ? expected[i] : "<none>")
          << where << " line " << i + 1 << " of " << name;
    }
  }
};

TEST_P(ProcedureOnStandinTest, FirstRunPreparesEverythingAndASecondFindsItReady) {
  const Server& server = GetParam();
  std::size_t logFrom = LogSize();
  form.Button2Click();
  ExpectJournal(server.scenario, logFrom);

  // The server's state afterwards.
  const standin::InstanceState state = State();
  EXPECT_EQ(state.status, standin::Status::Open);
  EXPECT_EQ(state.characterSet, "CL8MSWIN1251");
  EXPECT_TRUE(state.archiveLogMode);
  EXPECT_TRUE(state.ArchiverStarted());
  EXPECT_EQ(state.ArchiveDestination().rfind("C:\\BACKUP\\ArchLog", 0), 0u)
      << state.ArchiveDestination();
  const std::vector<std::string> controls = state.ControlFiles();
  const std::string newControl = std::string("C:\\BACKUP\\") + server.newControlFile;
  EXPECT_NE(std::find(controls.begin(), controls.end(), newControl), controls.end());
  for (const standin::LogGroup& group : state.groups) {
    std::string member = std::string("C:\\BACKUP\\") + server.memberName;
    member.replace(member.find('#'), 1, std::to_string(group.number));
    EXPECT_NE(std::find(group.members.begin(), group.members.end(), member), group.members.end())
        << member;
  }

  // The files it leaves.
  EXPECT_TRUE(fs::is_directory(DriveC("BACKUP/ArchLog")));
  EXPECT_TRUE(fs::exists(DriveC(std::string("BACKUP/") + server.newControlFile)));
  EXPECT_TRUE(fs::exists(DriveC("KELDPREP/pfileORCL.ora")));
  const std::string ini = ReadBytes(Here("keldar.ini"));
  EXPECT_NE(ini.find("SERVER_NAME = ORCL\r\n"), std::string::npos);
  EXPECT_NE(ini.find(std::string("USER_NAME = ") + server.user + "\r\n"), std::string::npos);
  EXPECT_NE(ini.find("COPIES_DIR = C:\\BACKUP\r\n"), std::string::npos);
  EXPECT_NE(ini.find(std::string("ORACLE_VERSION = ") + server.releaseText + "\r\n"),
            std::string::npos);
  if (server.release == kRelease9) {
    // The server parameter file carries the archive settings; init<SID>.ora
    // was kept in the program's folder.
    const std::string spfile = ReadBytes(DriveC("oracle/ora92/DATABASE/spfileORCL.ora"));
    EXPECT_NE(spfile.find("log_archive_start"), std::string::npos);
    EXPECT_TRUE(fs::exists(DriveC("KELDPREP/initORCL.old")));
  } else {
    const std::string init = ReadBytes(DriveC(server.initFile));
    // Each line lands right below the anchor, the later one first.
    EXPECT_NE(init.find(server.archiveLines), std::string::npos) << init;
    EXPECT_NE(init.find(server.controlLine), std::string::npos) << init;
    // The saved basic parameters are the file as it was before the run.
    EXPECT_EQ(
        ReadBytes(DriveC("KELDPREP/pfileORCL.ora")),
        ReadBytes(fs::path(STANDIN_SCENARIOS_DIR) / server.scenario / "drive_c" / server.initFile));
  }
  // The password is in no journal line and not in the day's log file.
  for (const std::string& line : form.Memo1.Lines()) {
    EXPECT_EQ(line.find(testing_support::kPassword), std::string::npos) << line;
  }
  EXPECT_EQ(ReadBytes(Here("ou310303.log")).find(testing_support::kPassword), std::string::npos);
  EXPECT_FALSE(fs::exists(DriveC("sORCL.sql")));

  ClearJournal();
  logFrom = LogSize();
  form.Button2Click();
  ExpectJournal(std::string(server.scenario) + "_second", logFrom);
  EXPECT_EQ(form.Memo1.Lines().back(), "  You can try to run KELDAR.EXE!");
}

// A redo log member whose file name holds an apostrophe: its copy in the
// backup directory keeps the name, the script doubles the apostrophe inside
// the quoted path, and the closing checks find every group in place.
TEST_P(ProcedureOnStandinTest, AMemberNameWithAnApostropheIsPreparedLikeAnyOther) {
  const Server& server = GetParam();
  std::string folder;  // of the first member of group 1, with its final "\\"
  std::string member;  // its new file name
  std::string error;
  ASSERT_TRUE(standin::WithState(
      server.windowsHome, "ORCL",
      [&folder, &member](standin::InstanceState& state) {
        std::string& first = state.groups[0].members[0];
        folder = first.substr(0, first.rfind('\\') + 1);
        member = "O'" + first.substr(folder.size());
        first = folder + member;
        return true;
      },
      error))
      << error;
  // The file on drive C: under the drive root.
  std::string hostFolder = folder.substr(3);
  std::replace(hostFolder.begin(), hostFolder.end(), '\\', '/');
  fs::rename(DriveC(hostFolder + member.substr(2)), DriveC(hostFolder + member));
  form.Button2Click();

  const RunReport& report = LastRunReport();
  EXPECT_TRUE(report.ready) << testing::PrintToString(form.Memo1.Lines());
  std::string doubled = member;
  doubled.insert(1, "'");
  const std::vector<std::string>& journal = form.Memo1.Lines();
  EXPECT_EQ(
      std::count(journal.begin(), journal.end(),
                 "alter database add logfile member 'C:\\BACKUP\\" + doubled + "' to group 1;"),
      1);
  const std::vector<std::string> members = State().groups[0].members;
  EXPECT_NE(std::find(members.begin(), members.end(), "C:\\BACKUP\\" + member), members.end())
      << testing::PrintToString(members);
}

TEST_P(ProcedureOnStandinTest, CheckOnlyListsEverySettingAndChangesNothing) {
  platform::fake::SetRegistryString("SOFTWARE\\ORACLE\\HOME0", "NLS_LANG",
                                    "AMERICAN_AMERICA.WE8ISO8859P1");
  const std::map<std::string, std::string> filesBefore =
      testing_support::FilesUnder(dir.Path(), testing_support::IsLogFile);
  const standin::InstanceState stateBefore = State();

  SettingStates states;
  ASSERT_TRUE(CheckServerOnly(states));

  // Everything a fresh server lacks is found, with what a run would do.
  for (Setting setting :
       {Setting::NlsLang, Setting::CharacterSet, Setting::ControlFile, Setting::RedoLogs,
        Setting::ArchiveLogMode, Setting::AutoArchive, Setting::ArchiveDestination}) {
    const SettingState& state = StateOf(states, setting);
    EXPECT_TRUE(state.known) << SettingName(setting);
    EXPECT_FALSE(state.inOrder) << SettingName(setting);
    EXPECT_NE(state.action, "none") << SettingName(setting);
  }
  EXPECT_EQ(StateOf(states, Setting::NlsLang).found, "AMERICAN_AMERICA.WE8ISO8859P1");
  EXPECT_EQ(StateOf(states, Setting::CharacterSet).found, stateBefore.characterSet);
  EXPECT_TRUE(StateOf(states, Setting::FreeSpace).inOrder);  // a terabyte free
  // One journal line a setting, and one for each thing a change needs: all
  // there on a shipped server.
  int checkLines = 0;
  for (const std::string& line : form.Memo1.Lines()) {
    checkLines += line.rfind("  Check: ", 0) == 0 ? 1 : 0;
  }
  const std::vector<Precondition>& preconditions = LastRunReport().preconditions;
  EXPECT_EQ(checkLines, kSettingCount + static_cast<int>(preconditions.size()));
  EXPECT_EQ(preconditions.size(), 4u);
  for (const Precondition& precondition : preconditions) {
    EXPECT_TRUE(precondition.met) << precondition.problem;
  }

  // Not a byte changed: files, registry, the instance.
  EXPECT_EQ(testing_support::Changed(
                filesBefore, testing_support::FilesUnder(dir.Path(), testing_support::IsLogFile)),
            std::vector<std::string>{});
  std::string nlsLang;
  ASSERT_TRUE(platform::fake::GetRegistryString("SOFTWARE\\ORACLE\\HOME0", "NLS_LANG", nlsLang));
  EXPECT_EQ(nlsLang, "AMERICAN_AMERICA.WE8ISO8859P1");
  const standin::InstanceState stateAfter = State();
  EXPECT_EQ(stateAfter.status, stateBefore.status);
  EXPECT_EQ(stateAfter.characterSet, stateBefore.characterSet);
  EXPECT_EQ(stateAfter.archiveLogMode, stateBefore.archiveLogMode);
  EXPECT_EQ(stateAfter.ControlFiles(), stateBefore.ControlFiles());
  EXPECT_EQ(stateAfter.ArchiveDestination(), stateBefore.ArchiveDestination());

  // After a run, the run's report and a check agree: all in order.
  form.Button2Click();
  const RunReport& report = LastRunReport();
  EXPECT_TRUE(report.completed);
  EXPECT_TRUE(report.ready);
  EXPECT_FALSE(StateOf(report.before, Setting::ControlFile).inOrder);
  EXPECT_TRUE(StateOf(report.after, Setting::ControlFile).inOrder);
  EXPECT_EQ(StateOf(report.after, Setting::NlsLang).found, "AMERICAN_AMERICA.CL8MSWIN1251");
  ASSERT_TRUE(CheckServerOnly(states));
  for (const SettingState& state : states) {
    EXPECT_TRUE(state.inOrder) << state.found;
  }
}

INSTANTIATE_TEST_SUITE_P(Servers, ProcedureOnStandinTest, ::testing::ValuesIn(kServers),
                         [](const ::testing::TestParamInfo<Server>& info) {
                           std::string name = info.param.scenario;
                           name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                           return name;
                         });

}  // namespace
