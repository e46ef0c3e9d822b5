// "Begin" end to end on the native stand-in where a server is set up
// differently from the shipped ones: a control_files line longer than any
// line buffer is extended whole and the instance opens with every control
// file; a server that lacks what the run needs to bring it back (the backup
// directory, the utility, a static listener entry) is refused before its
// first change, with its files and the instance as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "discovery/registry_settings.h"
#include "host_path.h"
#include "instance.h"
#include "platform/fake/fake_registry.h"
#include "procedure/procedure.h"
#include "procedure/run_report.h"
#include "server_files.h"
#include "standin_procedure_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

struct Server {
  const char* scenario;
  const char* windowsHome;
  const char* homeFolder;  // under drive C:
  int release;
  const char* utility;         // in BIN
  const char* listenerFile;    // under drive C:
  const char* controlPattern;  // "#" stands for the running number
  const char* parameterFile;   // the Windows path that holds control_files
};

void PrintTo(const Server& server, std::ostream* out) {
  *out << server.scenario;
}

#ifdef KELDPREP_BATCH_UTILITY
const Server kServers[] = {
    {"ora804_needs_everything", "C:\\orant", "orant", kRelease804, "SVRMGR30.EXE",
     "orant/NET80/ADMIN/LISTENER.ORA", "C:\\orant\\DATABASE\\CTL#ORCL.ORA",
     "C:\\orant\\DATABASE\\initORCL.ora"},
};
#else
const Server kServers[] = {
    {"ora817_needs_everything", "C:\\oracle\\ora81", "oracle/ora81", kRelease81, "SQLPLUSW.EXE",
     "oracle/ora81/network/ADMIN/listener.ora", "C:\\oracle\\oradata\\ORCL\\CONTROL0#.CTL",
     "C:\\oracle\\ora81\\DATABASE\\initORCL.ora"},
    {"ora817_ifile_needs_everything", "C:\\oracle\\ora81", "oracle/ora81", kRelease81,
     "SQLPLUSW.EXE", "oracle/ora81/network/ADMIN/listener.ora",
     "C:\\oracle\\oradata\\ORCL\\CONTROL0#.CTL", "C:\\oracle\\admin\\ORCL\\pfile\\init.ora"},
    {"ora92_needs_everything", "C:\\oracle\\ora92", "oracle/ora92", kRelease9, "SQLPLUSW.EXE",
     "oracle/ora92/network/ADMIN/listener.ora", "C:\\oracle\\oradata\\ORCL\\CONTROL0#.CTL",
     "C:\\oracle\\ora92\\DATABASE\\spfileORCL.ora"},
};
#endif

std::string ControlFile(const Server& server, int number) {
  std::string path = server.controlPattern;
  path.replace(path.find('#'), 1, std::to_string(number));
  return path;
}

class StandinSafetyTest : public testing_support::StandinProcedureFixture<Server> {
 public:
  void LayOut(const std::string& scenario) {
    StandinProcedureFixture::LayOut(scenario, kRelease81);
  }

 protected:
  void SetUp() override { LayOut(GetParam().scenario); }

  bool Finished() const { return form.Memo1.Lines().back() == "  You can try to run KELDAR.EXE!"; }
};

// The control_files line of a parameter file replaced by one of the given
// text (text files keep their other lines; the server's file its own form).
void ReplaceControlFilesLine(const std::string& file, const std::string& line) {
  std::vector<std::string> lines;
  ASSERT_TRUE(standin::ReadLines(file, lines)) << file;
  for (std::string& text : lines) {
    const std::string lower = standin::Lower(text);
    if (lower.rfind("control_files", 0) == 0 || lower.rfind("*.control_files", 0) == 0) {
      text = line;
    }
  }
  ASSERT_TRUE(standin::WriteLines(file, lines));
}

TEST_P(StandinSafetyTest, ALongControlFilesLineIsExtendedWholeAndEveryControlFileStays) {
  const Server& server = GetParam();
  // Six control files on one line, as a server set up so has them: longer
  // than 199 characters, copies of one another taken while it was down.
  Change([](standin::InstanceState& state) { standin::Shutdown(state, "immediate"); });
  std::vector<std::string> old;
  std::string list;
  for (int number = 1; number <= 6; ++number) {
    old.push_back(ControlFile(server, number));
    if (number > 1) {
      fs::copy_file(standin::HostPath(old.front()), standin::HostPath(old.back()),
                    fs::copy_options::overwrite_existing);
    }
    const std::string entry = server.release == kRelease9     ? "'" + old.back() + "'"
                              : server.release == kRelease804 ? "\"" + old.back() + "\""
                                                              : old.back();  // no quotes
    list += (number > 1 ? (server.release == kRelease9 ? "," : ", ") : "") + entry;
  }
  const std::string line =
      server.release == kRelease9 ? "*.control_files=" + list : "control_files = (" + list + ")";
  ASSERT_GT(line.size(), 199u);
  ReplaceControlFilesLine(server.parameterFile, line);
  Change([](standin::InstanceState& state) {
    standin::Startup(state, standin::StartStage::Open, false);
  });
  ASSERT_EQ(State().status, standin::Status::Open);
  ASSERT_EQ(State().ControlFiles(), old);

  form.Button2Click();

  EXPECT_TRUE(Finished()) << form.Memo1.Lines().back();
  const standin::InstanceState state = State();
  EXPECT_EQ(state.status, standin::Status::Open);
  std::vector<std::string> expected = old;
  const std::string added = ControlFile(server, 7);
  expected.push_back("C:\\BACKUP" + added.substr(added.rfind('\\')));
  EXPECT_EQ(state.ControlFiles(), expected);
  for (const std::string& file : expected) {
    EXPECT_TRUE(fs::is_regular_file(standin::HostPath(file))) << file;
  }
  if (server.release != kRelease9) {
    // The old line commented whole, the new one below it.
    const std::string text = ReadBytes(standin::HostPath(server.parameterFile));
    EXPECT_NE(text.find("#" + line + "\r\n"), std::string::npos) << text;
  }
}

// The program's own traces of a run that stopped before its first change: the
// day's log file, the spool, script and saved parameters of the checks, the
// 8.0.4 batch file.
bool ProgramsOwnFile(const std::string& name) {
  return testing_support::IsLogFile(name) || name == "svrORCL.log" ||
         name.rfind("c/KELDPREP", 0) == 0 || name == "c/svrORCL.bat" || name == "c/sORCL.sql";
}

struct Refusal {
  const char* name;
  std::function<void(StandinSafetyTest&, const Server&)> arrange;
  const char* line;  // the error line begins so; "" when the run stops earlier, before any change
};

const char kNoStaticEntry[] =
    "SID_LIST_LISTENER =\r\n  (SID_LIST =\r\n    (SID_DESC =\r\n      (SID_NAME = PLSExtProc)\r\n"
    "      (PROGRAM = extproc)\r\n    )\r\n  )\r\n";

TEST_P(StandinSafetyTest, AServerThatCouldNotBeBroughtBackIsRefusedWithNothingChanged) {
  const Server& server = GetParam();
  std::vector<Refusal> refusals = {
      {"backup directory missing",
       [](StandinSafetyTest& t, const Server&) { fs::remove_all(t.DriveC("BACKUP")); },
       "[1]   The backup directory C:\\BACKUP does not exist"},
      {"no static listener entry",
       [](StandinSafetyTest& t, const Server& s) {
         WriteBytes(t.DriveC(s.listenerFile), kNoStaticEntry);
       },
       // An 8.0 instance never registers itself: without the entry not even
       // the first logon reaches it.
       server.release == kRelease804
           ? "[1]   Logon denied! Verify user SYS password and try again!"
           : "[1]   The listener of the Oracle home has no static entry for instance ORCL"},
      {"utility missing",
       [](StandinSafetyTest& t, const Server& s) {
         fs::remove(t.DriveC(std::string(s.homeFolder) + "/BIN/" + s.utility));
       },
       // 9.x saves its basic parameters through the utility first, and stops there.
       server.release == kRelease9 ? "" : "[1]   The Oracle utility "},
  };
  if (server.release == kRelease9) {
    refusals.push_back(
        {"instance registered with the listener only while it runs",
         [](StandinSafetyTest& t, const Server&) {
           fs::remove_all(t.DriveC(""));
           fs::create_directories(t.DriveC("KELDPREP"));
           fs::create_directories(t.DriveC("BACKUP"));
           t.LayOut("ora92_dynamic_only");
         },
         "[1]   The listener of the Oracle home has no static entry for instance ORCL"});
  }
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    if (&refusal != &refusals[0]) {
      fs::remove_all(dir.Path() / "c");
      fs::create_directories(DriveC("KELDPREP"));
      fs::create_directories(DriveC("BACKUP"));
      LayOut(server.scenario);
    }
    refusal.arrange(*this, server);
    ClearJournal();
    const std::map<std::string, std::string> before =
        testing_support::FilesUnder(dir.Path(), ProgramsOwnFile);
    const standin::InstanceState stateBefore = State();

    form.Button2Click();

    const std::vector<std::string> journal = MarkedEntries();
    const auto line = std::find_if(journal.begin(), journal.end(), [&](const std::string& l) {
      return *refusal.line != '\0' && l.rfind(refusal.line, 0) == 0;
    });
    if (*refusal.line != '\0') {
      EXPECT_NE(line, journal.end()) << testing::PrintToString(journal);
    }
    EXPECT_FALSE(LastRunReport().completed);
    EXPECT_EQ(
        testing_support::Changed(before, testing_support::FilesUnder(dir.Path(), ProgramsOwnFile)),
        std::vector<std::string>{});
    const standin::InstanceState stateAfter = State();
    EXPECT_EQ(stateAfter.status, standin::Status::Open);
    EXPECT_EQ(stateAfter.incarnation, stateBefore.incarnation);
    EXPECT_EQ(stateAfter.characterSet, stateBefore.characterSet);
    EXPECT_EQ(stateAfter.archiveLogMode, stateBefore.archiveLogMode);
  }
}

INSTANTIATE_TEST_SUITE_P(Servers, StandinSafetyTest, ::testing::ValuesIn(kServers),
                         [](const ::testing::TestParamInfo<Server>& info) {
                           std::string name = info.param.scenario;
                           name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                           return name;
                         });

}  // namespace
