// AddControlFileCopy with the utility played by the test: every result code
// with its journal lines and the state it leaves, for each release's file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "paramfile/parameter_file.h"
#include "platform/fake/file_faults.h"
#include "platform/fake/scripted_view.h"
#include "script_fixture.h"
#include "storage/control_file_copy.h"

namespace {

namespace fs = std::filesystem;
using platform::fake::Processes;
using platform::fake::View;
using testing_support::Lines;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

const char kInit81[] = "C:\\oracle\\ora81\\DATABASE\\initORCL.ora";
const char kList81[] =
    "(\"C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL\", \"C:\\oracle\\oradata\\ORCL\\CONTROL02.CTL\", "
    "\"C:\\oracle\\oradata\\ORCL\\CONTROL03.CTL\")";
const char kList9[] =
    "'C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL','C:\\oracle\\oradata\\ORCL\\CONTROL02.CTL',"
    "'C:\\oracle\\oradata\\ORCL\\CONTROL03.CTL'";
const char kLast[] = "C:\\oracle\\oradata\\ORCL\\CONTROL03.CTL";
const char kNew[] = "C:\\BACKUP\\CONTROL04.CTL";
const std::string kRestore = "  You MUST restore basic parameters and restart Oracle Services";

// What the played utility answers to each kind of script.
struct Play {
  std::string pfile = "File created.\r\n";
  std::string transactional = "ORACLE instance shut down.\r\n";
  std::string immediate = "ORACLE instance shut down.\r\n";
  std::string spfile = "File created.\r\n";
  std::string startup = "Database mounted.\r\nDatabase opened.\r\n";
  std::string notStarted;  // the script kind whose utility cannot be started
  std::string pfileText;   // what "create pfile" writes into c:\pfile.ora
};

class ControlFileCopyTest : public testing_support::FakeUtilityFixture {
 public:
  using FakeUtilityFixture::DriveC;
  using FakeUtilityFixture::Here;

 protected:
  ControlFileCopyTest() {
    fs::create_directories(DriveC("oracle/ora81/DATABASE"));
    fs::create_directories(DriveC("oracle/oradata/ORCL"));
    fs::create_directories(DriveC("BACKUP"));
    for (const char* name : {"CONTROL01.CTL", "CONTROL02.CTL", "CONTROL03.CTL"}) {
      WriteBytes(DriveC(std::string("oracle/oradata/ORCL/") + name), std::string("ctl ") + name);
    }
    FileList = {"C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL",
                "C:\\oracle\\oradata\\ORCL\\CONTROL02.CTL", kLast};
    form.Edit1.SetText("C:\\BACKUP");
    form.BackupDir = "C:\\BACKUP";
    ServiceList = {"OracleOraHome81TNSListener", "OracleServiceORCL"};
  }

  void UseInitFile(int release, const std::string& controlFilesLine) {
    UseRelease(release);
    form.InitFilePath = kInit81;
    initText = "db_name = ORCL\r\n" + controlFilesLine + "job_queue_processes = 4\r\n";
    WriteBytes(DriveC("oracle/ora81/DATABASE/initORCL.ora"), initText);
  }

  // The utility, by the script it is given.
  void PlayUtility(const Play& play) {
    play_ = play;
    Processes().onStart = [this](const platform::fake::ProcessCall& call) {
      const std::string kind = ScriptKind(call);
      started.push_back(kind);
      return kind != play_.notStarted;
    };
    Processes().onRun = [this](const platform::fake::ProcessCall& call) {
      const std::string kind = ScriptKind(call);
      std::string spool;
      if (kind == "pfile") {
        spool = play_.pfile;
        if (!play_.pfileText.empty()) {
          WriteBytes(DriveC("pfile.ora"), play_.pfileText);
        }
      } else if (kind == "transactional") {
        spool = play_.transactional;
      } else if (kind == "immediate") {
        spool = play_.immediate;
      } else if (kind == "spfile") {
        spool = play_.spfile;
      } else if (kind == "startup") {
        spool = play_.startup;
      } else {
        return true;  // the service restart batch
      }
      WriteBytes(Here("svrORCL.log"), spool);
      return true;
    };
  }

  std::string ScriptKind(const platform::fake::ProcessCall& call) const {
    if (call.commandLine.find("soORCL.bat") != std::string::npos) {
      return "restart";
    }
    const std::string script = ReadBytes(DriveC("sORCL.sql"));
    for (const char* kind : {"pfile", "transactional", "immediate", "spfile"}) {
      if (script.find(kind) != std::string::npos &&
          (std::string(kind) != "pfile" || script.find("create pfile") != std::string::npos) &&
          (std::string(kind) != "spfile" || script.find("create spfile") != std::string::npos)) {
        return kind;
      }
    }
    return script.find("startup open") != std::string::npos ? "startup" : "other";
  }

  // Whether the lines appear in the journal in this order (others between).
  bool InOrder(const Lines& wanted) const {
    std::size_t at = 0;
    for (const std::string& line : Entries()) {
      if (at < wanted.size() && line == wanted[at]) {
        ++at;
      }
    }
    return at == wanted.size();
  }

  std::string initText;
  std::vector<std::string> started;

 private:
  Play play_;
};

TEST_F(ControlFileCopyTest, Release81AddsTheCopyAndTheNewListLine) {
  UseInitFile(kRelease81, std::string("control_files = ") + kList81 + "\r\n");
  PlayUtility({});
  ASSERT_EQ(AddControlFileCopy(), 0);

  const std::string list = kList81;
  const std::string newList = list.substr(0, list.size() - 2) + "\", \"" + kNew + "\")";
  EXPECT_TRUE(InOrder({
      "  File C:\\oracle\\ora81\\DATABASE\\initORCL.ora has been copied into "
      "C:\\oracle\\ora81\\DATABASE\\initORCL.or_",
      "  File C:\\oracle\\ora81\\DATABASE\\initORCL.ora has been copied into initORCL.or_ in "
      "local folder!",
      "  Try to shutdown Oracle...",
      "  Shutdown Oracle - OK!",
      "  Processing... Please wait..",
      "  All control files: " + list,
      "  Last control file " + std::string(kLast),
      "  New control file will be " + std::string(kNew),
      "  New string will be " + newList,
      "  File C:\\oracle\\ora81\\DATABASE\\initORCL.ora has been changed succesfully!",
      "  " + std::string(kLast) + " has been copied into " + kNew + " successfully!",
      "  ---------- Run c:\\sORCL.sql ---------",
      "  Processing OK",
  })) << testing::PrintToString(Entries());
  EXPECT_EQ(ReadBytes(DriveC("oracle/ora81/DATABASE/initORCL.ora")),
            "db_name = ORCL\r\n#control_files = " + list + "\r\ncontrol_files = " + newList +
                "\r\njob_queue_processes = 4\r\n");
  EXPECT_EQ(ReadBytes(DriveC("oracle/ora81/DATABASE/initORCL.or_")), initText);
  EXPECT_EQ(ReadBytes(Here("initORCL.or_")), initText);
  EXPECT_EQ(ReadBytes(DriveC("BACKUP/CONTROL04.CTL")), "ctl CONTROL03.CTL");
  EXPECT_EQ(started, (Lines{"transactional", "startup"}));
  EXPECT_FALSE(fs::exists(Here("svrORCL.log")));
  EXPECT_FALSE(fs::exists(DriveC("pfile.ora"))) << "an 8.x run never touches c:\\pfile.ora";
  EXPECT_TRUE(View().boxes.empty());
}

TEST_F(ControlFileCopyTest, Release9EditsTheServersTextCopyAndRebuildsTheServerFile) {
  UseRelease(kRelease9);
  form.InitFilePath = "";
  Play play;
  play.pfileText = "*.db_name='ORCL'\r\n*.control_files=" + std::string(kList9) + "\r\n";
  PlayUtility(play);
  ASSERT_EQ(AddControlFileCopy(), 0) << testing::PrintToString(Entries());

  const std::string newList = std::string(kList9) + ", '" + kNew + "'";
  EXPECT_EQ(ReadBytes(DriveC("pfile.ora")),
            "*.db_name='ORCL'\r\n#*.control_files=" + std::string(kList9) +
                "\r\n*.control_files=" + newList + "\r\n");
  EXPECT_TRUE(
      InOrder({"  All control files: " + std::string(kList9), "  New string will be " + newList,
               "  File c:\\pfile.ora has been changed succesfully!", "  Processing OK"}));
  EXPECT_EQ(started, (Lines{"pfile", "transactional", "spfile", "startup"}));
  EXPECT_FALSE(fs::exists(DriveC("oracle/ora81/DATABASE/initORCL.or_")));
}

// A control_files line longer than any line buffer, as many control files on
// one line give: read whole, commented whole, and extended by the new file.
TEST_F(ControlFileCopyTest, ALongControlFilesLineIsTakenWholeInEveryRelease) {
  struct Case {
    int release;
    const char* quote;  // around each entry
    const char* separator;
    const char* newEntry;  // as the new line lists the copy
  };
  const Case cases[] = {
      {kRelease81, "", ", ", "C:\\BACKUP\\CONTROL07.CTL"},
      {kRelease804, "\"", ", ", "\"C:\\BACKUP\\CONTROL07.CTL\""},
      {kRelease9, "'", ",", "'C:\\BACKUP\\CONTROL07.CTL'"},
  };
  for (const Case& c : cases) {
    for (int entries : {6, 20}) {  // about 250 and 800 characters
      SCOPED_TRACE(std::to_string(c.release) + " with " + std::to_string(entries));
      FileList.clear();
      std::string list;
      for (int i = 1; i <= entries; ++i) {
        // The running number sits where the release looks for it; the last
        // file's is 6, so the copy gets 7.
        const std::string number = std::to_string(i == entries ? 6 : i % 6);
        const std::string name =
            c.release == kRelease804 ? "CTL" + number + "ORCL.ORA" : "CONTROL0" + number + ".CTL";
        const std::string path = "C:\\oracle\\oradata\\ORCL\\" + name;
        WriteBytes(DriveC("oracle/oradata/ORCL/" + name), "ctl " + name);
        FileList.push_back(path);
        list += (i > 1 ? c.separator : "") + std::string(c.quote) + path + c.quote;
      }
      fs::remove(DriveC("BACKUP/CONTROL07.CTL"));
      fs::remove(DriveC("BACKUP/CTL7ORCL.ORA"));
      Play play;
      std::string oldLine;
      std::string file;
      if (c.release == kRelease9) {
        UseRelease(kRelease9);
        form.InitFilePath = "";
        oldLine = "*.control_files=" + list;
        play.pfileText = "*.db_name='ORCL'\r\n" + oldLine + "\r\n";
        file = "pfile.ora";
      } else {
        oldLine = "control_files = (" + list + ")";
        UseInitFile(c.release, oldLine + "\r\n");
        file = "oracle/ora81/DATABASE/initORCL.ora";
      }
      ASSERT_GT(oldLine.size(), 199u);
      PlayUtility(play);
      ClearJournal();
      started.clear();

      ASSERT_EQ(AddControlFileCopy(), 0) << testing::PrintToString(Entries());
      const std::string newEntry =
          c.release == kRelease804 ? "\"C:\\BACKUP\\CTL7ORCL.ORA\"" : c.newEntry;
      const std::string newLine = c.release == kRelease9
                                      ? "*.control_files=" + list + ", " + newEntry
                                      : "control_files = (" + list + ", " + newEntry + ")";
      const std::string text = ReadBytes(DriveC(file));
      EXPECT_NE(text.find("#" + oldLine + "\r\n" + newLine + "\r\n"), std::string::npos) << text;
      EXPECT_TRUE(fs::exists(
          DriveC(c.release == kRelease804 ? "BACKUP/CTL7ORCL.ORA" : "BACKUP/CONTROL07.CTL")));
    }
  }
}

// Makes the nth copy of the parameter file to its backup name fail, as a full
// disk would: the edit then stops with the file as it was.
void FailBackupCopy(int nth) {
  const std::string backup = ParameterBackupName(kInit81);
  auto seen = std::make_shared<int>(0);
  platform::fake::SetFileOperationHook([=](const platform::fake::FileOperation& operation) {
    if (operation.what == "copy" && operation.path == backup && ++*seen == nth) {
      platform::fake::FailFileOperation(1);
    }
  });
}

// Every way it can stop, and what it leaves: one fresh server each.
struct StopCase {
  const char* name;
  int release;
  std::string controlFilesLine;  // 8.x init file line, or 9.x pfile text
  std::function<void(ControlFileCopyTest&, Play&)> arrange;
  int code;
  std::string lastLine;  // the last journal entry starts with this
  Lines started;         // the scripts whose utility was started, in order
  bool edited;           // the parameter file was changed
};

const std::string kLine81 = std::string("control_files = ") + kList81 + "\r\n";
const std::string kPfile9 = "*.control_files=" + std::string(kList9) + "\r\n";

const StopCase kStopCases[] = {
    {"InPlaceCopyFails",
     kRelease81,
     kLine81,
     [](ControlFileCopyTest& t, Play&) {
       fs::create_directory(t.DriveC("oracle/ora81/DATABASE/initORCL.or_"));
     },
     -1,
     "  File C:\\oracle\\ora81\\DATABASE\\initORCL.ora hasn't been copied into "
     "C:\\oracle\\ora81\\DATABASE\\initORCL.or_ , error number ",
     {},
     false},
    {"ServerWillNotWriteTheTextCopy",
     kRelease9,
     kPfile9,
     [](ControlFileCopyTest&, Play& p) { p.pfile = "ORA-01565: error in identifying file\r\n"; },
     -1,
     "  Unsuccessful attempt to create pfile from spfile!",
     {"pfile"},
     false},
    {"LocalCopyFails",
     kRelease81,
     kLine81,
     [](ControlFileCopyTest& t, Play&) { fs::create_directory(t.Here("initORCL.or_")); },
     -2,
     "  File C:\\oracle\\ora81\\DATABASE\\initORCL.ora hasn't been copied into initORCL.or_ in "
     "local folder, error number ",
     {},
     false},
    {"TransactionalShutdownNotStarted",
     kRelease81,
     kLine81,
     [](ControlFileCopyTest&, Play& p) { p.notStarted = "transactional"; },
     -3,
     "  It's impossible to run ",
     {"transactional"},
     false},
    {"ImmediateShutdownNotStarted",
     kRelease81,
     kLine81,
     [](ControlFileCopyTest&, Play& p) {
       p.transactional = "";
       p.notStarted = "immediate";
     },
     -4,
     "  It's impossible to run ",
     {"transactional", "restart", "immediate"},
     false},
    {"InstanceStaysUp",
     kRelease81,
     kLine81,
     [](ControlFileCopyTest&, Play& p) {
       p.transactional = "";
       p.immediate = "ORA-01089: immediate shutdown in progress\r\n";
     },
     -5,
     "  Oracle Server shutdown IMMEDIATE has completely failed. Process is impossible!",
     {"transactional", "restart", "immediate"},
     false},
    {"NoControlFilesLine",
     kRelease81,
     "",
     [](ControlFileCopyTest&, Play&) {},
     -6,
     "  The control_files line of C:\\oracle\\ora81\\DATABASE\\initORCL.ora",
     {},
     false},
    {"ListContinuesOnTheNextLine",
     kRelease81,
     "control_files = (\"C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL\",\r\n"
     "  \"C:\\oracle\\oradata\\ORCL\\CONTROL03.CTL\")\r\n",
     [](ControlFileCopyTest&, Play&) {},
     -6,
     "  The control_files line of C:\\oracle\\ora81\\DATABASE\\initORCL.ora",
     {},
     false},
    {"ServersListCannotBeExtended",
     kRelease9,
     "*.control_files=('C:\\A.CTL',\r\n",
     [](ControlFileCopyTest&, Play&) {},
     -6,
     "  The control_files line of c:\\pfile.ora",
     {"pfile"},
     false},
    {"ParameterFileCannotBeReadToItsEnd",
     kRelease81,
     kLine81,
     [](ControlFileCopyTest&, Play&) {
       // The first read of the file fails: its control_files line is never
       // taken in part.
       auto seen = std::make_shared<int>(0);
       platform::fake::SetFileOperationHook([=](const platform::fake::FileOperation& operation) {
         if (operation.what == "read" && operation.path == kInit81 && ++*seen == 1) {
           platform::fake::FailFileOperation(1);
         }
       });
     },
     -6,
     "  The file C:\\oracle\\ora81\\DATABASE\\initORCL.ora cannot be read to its end",
     {},
     false},
    {"NewControlFileNameHeldByAFolder",
     kRelease81,
     kLine81,
     [](ControlFileCopyTest& t, Play&) {
       fs::create_directories(t.DriveC("BACKUP/CONTROL04.CTL"));
     },
     -6,
     "  The file C:\\BACKUP\\CONTROL04.CTL exists and cannot be replaced",
     {},
     false},
    {"NewControlFileNameHeldByAFolder9",
     kRelease9,
     kPfile9,
     [](ControlFileCopyTest& t, Play&) {
       fs::create_directories(t.DriveC("BACKUP/CONTROL04.CTL"));
     },
     -6,
     "  The file C:\\BACKUP\\CONTROL04.CTL exists and cannot be replaced",
     {"pfile"},
     false},
    {"CommentOutFails",
     kRelease81,
     kLine81,
     [](ControlFileCopyTest&, Play&) { FailBackupCopy(1); },
     -10,
     kRestore,
     {"transactional"},
     false},
    {"AddingTheNewLineFails",
     kRelease81,
     kLine81,
     [](ControlFileCopyTest&, Play&) { FailBackupCopy(2); },
     -11,
     kRestore,
     {"transactional"},
     true},
    {"CopyOfTheLastControlFileFails",
     kRelease81,
     kLine81,
     [](ControlFileCopyTest& t, Play&) {
       fs::remove(t.DriveC("oracle/oradata/ORCL/CONTROL03.CTL"));
     },
     -7,
     kRestore,
     {"transactional"},
     true},
    {"StartupNotStarted",
     kRelease81,
     kLine81,
     [](ControlFileCopyTest&, Play& p) { p.notStarted = "startup"; },
     -8,
     "  Oracle Server startup open failed!",
     {"transactional", "startup"},
     true},
    {"DatabaseNotOpened",
     kRelease81,
     kLine81,
     [](ControlFileCopyTest&, Play& p) {
       p.startup = "ORA-00205: error in identifying controlfile\r\n";
     },
     -9,
     "  Database startup open is failed! See svrORCL.log for more information!",
     {"transactional", "startup"},
     true},
    {"OpenedTwiceIsNotOnce",
     kRelease81,
     kLine81,
     [](ControlFileCopyTest&, Play& p) { p.startup = "Database opened.\r\nDatabase opened.\r\n"; },
     -9,
     "  Database startup open is failed! See svrORCL.log for more information!",
     {"transactional", "startup"},
     true},
    {"ServerWillNotRebuildItsParameterFile",
     kRelease9,
     kPfile9,
     [](ControlFileCopyTest&, Play& p) { p.spfile = "ORA-32002: cannot create SPFILE\r\n"; },
     -12,
     kRestore,
     {"pfile", "transactional", "spfile"},
     true},
};

void PrintTo(const StopCase& c, std::ostream* out) {
  *out << c.name;
}

class ControlFileCopyStopTest : public ControlFileCopyTest,
                                public ::testing::WithParamInterface<StopCase> {
 protected:
  ~ControlFileCopyStopTest() override {
    platform::fake::SetFileOperationHook(nullptr);
    platform::fake::FailFileOperation(0);
  }
};

TEST_P(ControlFileCopyStopTest, StopsWithItsCodeAndLastLine) {
  const StopCase& c = GetParam();
  Play play;
  std::string before;
  if (c.release == kRelease9) {
    UseRelease(kRelease9);
    form.InitFilePath = "";
    play.pfileText = c.controlFilesLine;
  } else {
    UseInitFile(c.release, c.controlFilesLine);
    before = initText;
  }
  c.arrange(*this, play);
  PlayUtility(play);

  EXPECT_EQ(AddControlFileCopy(), c.code);
  ASSERT_FALSE(Entries().empty());
  EXPECT_EQ(Entries().back().rfind(c.lastLine, 0), 0u) << Entries().back();
  EXPECT_EQ(started, c.started);
  ASSERT_FALSE(View().boxes.empty()) << "every stop is an error box";
  const std::string edited = c.release == kRelease9
                                 ? ReadBytes(DriveC("pfile.ora"))
                                 : ReadBytes(DriveC("oracle/ora81/DATABASE/initORCL.ora"));
  const std::string unchanged = c.release == kRelease9 ? play.pfileText : before;
  if (c.release != kRelease9 || c.code != -1) {
    EXPECT_EQ(edited != unchanged, c.edited);
  }
  // The parameters are saved before anything else, and only after the check.
  const bool saved = c.release != kRelease9 && c.code != -1 && c.code != -6;
  EXPECT_EQ(fs::is_regular_file(DriveC("oracle/ora81/DATABASE/initORCL.or_")), saved);
  // The copy is made only once the parameter file lists it.
  EXPECT_EQ(fs::is_regular_file(DriveC("BACKUP/CONTROL04.CTL")), c.code == -8 || c.code == -9);
}

INSTANTIATE_TEST_SUITE_P(Stops, ControlFileCopyStopTest, ::testing::ValuesIn(kStopCases),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
