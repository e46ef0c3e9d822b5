// AddRedoLogMembers: the members come from the tool's session on a stand-in
// 8.1.7 server (the native client library); the scripts are played by the
// test, so that every outcome and the script's bytes can be checked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "instance.h"
#include "platform/fake/scripted_view.h"
#include "procedure/run_report.h"
#include "scenario_layout.h"
#include "script_fixture.h"
#include "session/data_module.h"
#include "storage/redo_log_members.h"

namespace {

namespace fs = std::filesystem;
using platform::fake::Processes;
using platform::fake::View;
using testing_support::Lines;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

const char kHome[] = "C:\\oracle\\ora81";
const char kDown[] = "ORACLE instance shut down.\r\n";
const char kMembersAdded[] =
    "Database mounted.\r\nDatabase altered.\r\nORACLE instance shut down.\r\n";
const char kOpened[] = "ORACLE instance started.\r\nDatabase mounted.\r\nDatabase opened.\r\n";

// What the played utility answers, by the script's kind.
struct Play {
  std::string transactional = kDown;
  std::string immediate = kDown;
  std::string members = kMembersAdded;
  std::string startup = kOpened;
  std::string notStarted;
};

class RedoLogMembersTest : public testing_support::FakeUtilityFixture {
 protected:
  RedoLogMembersTest() {
    std::string error;
    const std::string root = dir.Path().string();
    EXPECT_TRUE(standin::LayOutScenario(
        std::string(STANDIN_SCENARIOS_DIR) + "/ora817_needs_everything", root, error))
        << error;
    setenv("STANDIN_DRIVE_ROOT", root.c_str(), 1);
    setenv("KELDPREP_STANDIN_ORACLE_HOME", kHome, 1);
    const fs::path home = DriveC("oracle/ora81");
    fs::create_directories(home / "BIN");
    fs::copy_file(STANDIN_OCI, home / "BIN" / "oci.so");
    fs::create_directories(DriveC("BACKUP"));
    OracleHome = home.string();
    ConnectPassword = "change_on_install";
    form.Edit2.SetText(ConnectPassword);
    SetBackupDirectory("C:\\BACKUP");
    UseRelease(kRelease81);
    ServiceList = {"OracleOraHome81TNSListener", "OracleServiceORCL"};
    LogGroupList = {"1", "2", "3"};
    DM = &dm;
  }
  ~RedoLogMembersTest() override {
    dm.DB.Close();
    DM = nullptr;
    unsetenv("STANDIN_DRIVE_ROOT");
    unsetenv("KELDPREP_STANDIN_ORACLE_HOME");
  }

  void SetBackupDirectory(const std::string& folder) {
    form.Edit1.SetText(folder);
    form.BackupDir = folder;
  }

  // Extra members of group n, as the server lists them after its own.
  void AddMembers(int number, const Lines& members) {
    std::string error;
    ASSERT_TRUE(standin::WithState(
        kHome, "ORCL",
        [&](standin::InstanceState& state) {
          for (standin::LogGroup& group : state.groups) {
            if (group.number == number) {
              group.members.insert(group.members.end(), members.begin(), members.end());
            }
          }
          return true;
        },
        error))
        << error;
  }

  void Connect() {
    ASSERT_EQ(ConnectDatabase(), kDatabaseConnected);
    ClearJournal();
  }

  void PlayUtility(const Play& play) {
    play_ = play;
    Processes().onStart = [this](const platform::fake::ProcessCall& call) {
      const std::string kind = Kind(call);
      started.push_back(kind);
      if (kind == "members") {
        memberScript = ReadBytes(DriveC("sORCL.sql"));
      }
      return kind != play_.notStarted;
    };
    Processes().onRun = [this](const platform::fake::ProcessCall& call) {
      const std::string kind = Kind(call);
      const std::string spool = kind == "transactional" ? play_.transactional
                                : kind == "immediate"   ? play_.immediate
                                : kind == "members"     ? play_.members
                                : kind == "startup"     ? play_.startup
                                                        : std::string("-");
      if (spool != "-") {
        WriteBytes(Here("svrORCL.log"), spool);
      }
      if (kind == "transactional" && breakScriptFile) {
        fs::remove(DriveC("sORCL.sql"));
        fs::create_directory(DriveC("sORCL.sql"));
      }
      return true;
    };
  }

  std::string Kind(const platform::fake::ProcessCall& call) const {
    if (call.commandLine.find("soORCL.bat") != std::string::npos) {
      return "restart";
    }
    const std::string script = ReadBytes(DriveC("sORCL.sql"));
    for (const char* kind : {"transactional", "immediate"}) {
      if (script.find(std::string("shutdown ") + kind) != std::string::npos) {
        return kind;
      }
    }
    if (script.find("startup restrict") != std::string::npos) {
      return "members";
    }
    return script.find("startup open") != std::string::npos ? "startup" : "other";
  }

  TDM dm;
  Lines started;
  std::string memberScript;

 public:
  bool breakScriptFile = false;  // the script file cannot be written after the first shutdown

 private:
  Play play_;
};

TEST_F(RedoLogMembersTest, GroupsWithoutABackupMemberGetOneInOneScript) {
  AddMembers(2, {"C:\\BACKUP\\REDO02.LOG"});
  AddMembers(3, {"c:\\backup\\REDO3B.LOG"});  // another letter case is another folder
  WriteBytes(DriveC("BACKUP/REDO01.LOG"), "taken");
  Connect();
  PlayUtility({});

  ASSERT_EQ(AddRedoLogMembers(), 0);
  EXPECT_EQ(FileList, (Lines{"1:C:\\oracle\\oradata\\ORCL\\REDO01.LOG=C:\\BACKUP\\REDO02.LOG",
                             "3:c:\\backup\\REDO3B.LOG=C:\\BACKUP\\REDO3B.LOG"}));
  EXPECT_EQ(memberScript,
            "spool off;\r\nspool svrORCL.log;\r\nstartup restrict;\r\n"
            "alter database add logfile member 'C:\\BACKUP\\REDO02.LOG' to group 1;\r\n"
            "alter database add logfile member 'C:\\BACKUP\\REDO3B.LOG' to group 3;\r\n"
            "shutdown normal;\r\nexit;\r\n");
  const Lines entries = Entries();
  const Lines head(entries.begin(), entries.begin() + 10);
  EXPECT_EQ(head, (Lines{
                      "  Group 1",
                      "     Log C:\\oracle\\oradata\\ORCL\\REDO01.LOG",
                      "  Creating name C:\\BACKUP\\REDO02.LOG",
                      "  Group 2",
                      "     Log C:\\oracle\\oradata\\ORCL\\REDO02.LOG",
                      "     Log C:\\BACKUP\\REDO02.LOG is in BackUp",
                      "  Group 3",
                      "     Log C:\\oracle\\oradata\\ORCL\\REDO03.LOG",
                      "     Log c:\\backup\\REDO3B.LOG",
                      "  Try to shutdown Oracle...",
                  }));
  EXPECT_EQ(started, (Lines{"transactional", "members", "startup"}));
  EXPECT_EQ(ReadBytes(Here("svr.log")), kMembersAdded) << "the member script's spool is kept";
  EXPECT_EQ(ReadBytes(Here("svrORCL.log")), kOpened);
  EXPECT_TRUE(View().boxes.empty());
}

TEST_F(RedoLogMembersTest, NothingToAddStillShutsDownAndRunsTheFrame) {
  for (int group : {1, 2, 3}) {
    AddMembers(group, {"C:\\BACKUP\\REDO0" + std::to_string(group) + ".LOG"});
  }
  Connect();
  PlayUtility({});
  ASSERT_EQ(AddRedoLogMembers(), 0);
  EXPECT_TRUE(FileList.empty());
  EXPECT_EQ(
      memberScript,
      "spool off;\r\nspool svrORCL.log;\r\nstartup restrict;\r\nshutdown normal;\r\nexit;\r\n");
  EXPECT_EQ(started, (Lines{"transactional", "members", "startup"}));
}

// The member script changes the server by itself, whatever ran before it.
TEST_F(RedoLogMembersTest, TheMemberScriptCountsAsAChangeOfTheServer) {
  Connect();
  PlayUtility({});
  const auto play = Processes().onRun;
  bool changedDuringMembers = false;
  Processes().onRun = [&](const platform::fake::ProcessCall& call) {
    const std::string kind = Kind(call);
    if (kind == "members") {
      changedDuringMembers = LastRunReport().serverChanged;
    }
    const bool ended = play(call);
    // Forget what the shutdown counted: only the member script may count now.
    if (kind == "transactional") {
      LastRunReport().serverChanged = false;
    }
    return ended;
  };
  LastRunReport() = RunReport{};
  ASSERT_EQ(AddRedoLogMembers(), 0);
  EXPECT_TRUE(changedDuringMembers);
  LastRunReport() = RunReport{};
}

// A member script that spools nothing must not pass off the shutdown's spool
// as its own output.
TEST_F(RedoLogMembersTest, TheShutdownSpoolIsGoneBeforeTheMemberScript) {
  Connect();
  Play play;
  play.members = "-";
  PlayUtility(play);
  ASSERT_EQ(AddRedoLogMembers(), 0);
  EXPECT_FALSE(fs::exists(Here("svr.log")));
}

TEST_F(RedoLogMembersTest, AnApostropheInTheBackupDirectoryStaysInsideTheLiteral) {
  fs::create_directories(DriveC("BOB'S"));
  SetBackupDirectory("C:\\BOB'S");
  LogGroupList = {"1"};
  Connect();
  PlayUtility({});
  ASSERT_EQ(AddRedoLogMembers(), 0);
  EXPECT_NE(memberScript.find("alter database add logfile member 'C:\\BOB''S\\REDO01.LOG' to "
                              "group 1;\r\n"),
            std::string::npos)
      << memberScript;
}

TEST_F(RedoLogMembersTest, AGroupTheServerDoesNotKnowIsSkipped) {
  LogGroupList = {"7", "1"};
  Connect();
  PlayUtility({});
  ASSERT_EQ(AddRedoLogMembers(), 0);
  EXPECT_EQ(Entries().front(), "  Log files from group - incorrect query ");
  EXPECT_EQ(FileList, (Lines{"1:C:\\oracle\\oradata\\ORCL\\REDO01.LOG=C:\\BACKUP\\REDO01.LOG"}));
}

TEST_F(RedoLogMembersTest, EveryFailureStopsWithItsCode) {
  struct Case {
    const char* what;
    void (*arrange)(Play&, RedoLogMembersTest&);
    int code;
    std::string lastLine;
    Lines started;
  };
  const Case cases[] = {
      {"first shutdown not started",
       [](Play& p, RedoLogMembersTest&) { p.notStarted = "transactional"; },
       -1,
       "  It's impossible to run ",
       {"transactional"}},
      {"member script cannot be written",
       [](Play&, RedoLogMembersTest& t) { t.breakScriptFile = true; },
       -1,
       "  It's impossible to create file c:\\sORCL.sql.  Processing is not possible!",
       {"transactional"}},
      {"immediate shutdown not started",
       [](Play& p, RedoLogMembersTest&) {
         p.transactional = "";
         p.notStarted = "immediate";
       },
       -2,
       "  It's impossible to run ",
       {"transactional", "restart", "immediate"}},
      {"member script not started",
       [](Play& p, RedoLogMembersTest&) { p.notStarted = "members"; },
       -2,
       "  It's impossible to run ",
       {"transactional", "members"}},
      {"instance stays up",
       [](Play& p, RedoLogMembersTest&) {
         p.transactional = "";
         p.immediate = "";
       },
       -3,
       "  Oracle Server shutdown IMMEDIATE has completely failed. Process is impossible!",
       {"transactional", "restart", "immediate"}},
      {"startup not started",
       [](Play& p, RedoLogMembersTest&) { p.notStarted = "startup"; },
       -8,
       "  Oracle Server startup open failed!",
       {"transactional", "members", "startup"}},
      {"not mounted",
       [](Play& p, RedoLogMembersTest&) {
         p.startup = "ORA-00205: error in identifying controlfile\r\n";
       },
       -9,
       "  Database startup open is failed! See svrORCL.log for more information!",
       {"transactional", "members", "startup"}},
      {"mounted twice is not once",
       [](Play& p, RedoLogMembersTest&) {
         p.startup = "Database mounted.\r\nDatabase mounted.\r\n";
       },
       -9,
       "  Database startup open is failed! See svrORCL.log for more information!",
       {"transactional", "members", "startup"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearJournal();
    started.clear();
    breakScriptFile = false;
    std::error_code ignored;
    fs::remove_all(DriveC("sORCL.sql"), ignored);
    Connect();
    Play play;
    c.arrange(play, *this);
    PlayUtility(play);

    EXPECT_EQ(AddRedoLogMembers(), c.code);
    EXPECT_EQ(Entries().back().rfind(c.lastLine, 0), 0u) << Entries().back();
    EXPECT_EQ(started, c.started);
    EXPECT_FALSE(View().boxes.empty());
  }
}

}  // namespace
