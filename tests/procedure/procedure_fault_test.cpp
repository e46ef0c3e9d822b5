// "Begin" over a server the test describes (fake database) and an Oracle
// utility the test plays: every stop of the procedure with its journal line
// and kind, the input checks, and the departures that make the run sound.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/fake/fake_database.h"
#include "platform/fake/fake_drive_space.h"
#include "platform/fake/scripted_view.h"
#include "played_procedure_fixture.h"
#include "procedure/procedure.h"
#include "procedure_fixture.h"
#include "procedure_model.h"

namespace {

namespace fs = std::filesystem;
using testing_support::kLastLine;
using testing_support::kRestore;
using ProcedureFaultTest = testing_support::PlayedProcedureFixture;
using platform::fake::BoxKind;
using platform::fake::Processes;
using platform::fake::View;
using testing_support::ReadBytes;
using testing_support::ServerModel;
using testing_support::WriteBytes;

TEST_F(ProcedureFaultTest, APreparedServerIsReadyWithNothingChanged) {
  Run();
  EXPECT_EQ(Entries(), (std::vector<std::string>{
                           "  init.ora = C:\\oracle\\ora81\\DATABASE\\initORCL.ora",
                           "  NLS_LANG in registry is OK!",
                           "  DATABASE Connection...",
                           "  Connected!",
                           "  Checking version number....",
                           "  Oracle8i Enterprise Edition Release 8.1.7.0.0 - Production",
                           "  ------Command String -------------",
                           "  C:\\oracle\\ora81\\BIN\\sqlplusw.exe \"sys/********@ORCL as sysdba\"",
                           "  ----------------------------------",
                           "  Basic IPFILE parameters are stored in C:\\KELDPREP\\pfileORCL.ora",
                           "  Checking character settings....",
                           "  Character set is OK ",
                           "  Checking control files....",
                           "  C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL",
                           "  C:\\BACKUP\\CONTROL02.CTL",
                           "  Control files configuration - OK!",
                           "  Checking log files....",
                           "  Log files configuration - OK!",
                           "  Checking database mode ...",
                           "  ARCHIVELOG mode set up - OK!",
                           "  ARCHIVELOG Auto Start set up - OK!",
                           "  Log Archive Destination - OK",
                           "  Server is ready to use KELDAR.EXE, it doesn't require additional "
                           "preparing!",
                           "  --------------------------------",
                           "  Creating KELDAR.INI....",
                           "  --------------------------------",
                           "  You can try to run KELDAR.EXE!",
                       }));
  EXPECT_TRUE(Processes().calls.empty());
  EXPECT_TRUE(View().boxes.empty());
  EXPECT_FALSE(dm.DB.Connected());
  EXPECT_EQ(CommandString,
            "C:\\oracle\\ora81\\BIN\\sqlplusw.exe \"sys/change_on_install@ORCL as sysdba\"");
  EXPECT_EQ(ScriptArgument, " @c:\\sORCL.sql");
  // The directory reaches the member query as a bound value only.
  const auto& statements = platform::fake::Database().statements;
  const auto members = std::find_if(statements.begin(), statements.end(), [](const auto& s) {
    return s.rfind("SELECT MIN(a.member)", 0) == 0;
  });
  ASSERT_NE(members, statements.end());
  EXPECT_EQ(members->find("C:\\BACKUP"), std::string::npos) << *members;
  EXPECT_NE(members->find("SUBSTR(a.member,1,9)!=:dir"), std::string::npos) << *members;
}

// ---- The input check --------------------------------------------------------

struct InputCase {
  const char* name;
  std::function<void(ProcedureFaultTest&)> setUp;
  const char* message;
  const char* focus;
};

void PrintTo(const InputCase& c, std::ostream* out) {
  *out << c.name;
}

class InputCheckTest : public ProcedureFaultTest, public ::testing::WithParamInterface<InputCase> {
 public:
  TMF& Form() { return form; }
};

TEST_P(InputCheckTest, ARefusedInputShowsItsMessageFocusesItsControlAndStops) {
  GetParam().setUp(*this);
  Run();
  ASSERT_EQ(View().boxes.size(), 1u);
  EXPECT_EQ(View().boxes[0].kind, BoxKind::Message);
  EXPECT_EQ(View().boxes[0].text, GetParam().message);
  const std::map<std::string, const platform::TControl*> controls = {
      {"Edit1", &form.Edit1},
      {"Edit2", &form.Edit2},
      {"ComboBox1", &form.ComboBox1},
      {"ComboBox2", &form.ComboBox2}};
  for (const auto& [name, control] : controls) {
    EXPECT_EQ(control->FocusRequested(), name == GetParam().focus) << name;
  }
  EXPECT_TRUE(Entries().empty());
  EXPECT_TRUE(platform::fake::Database().logons.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, InputCheckTest,
    ::testing::Values(
        InputCase{"AllEmpty",
                  [](ProcedureFaultTest& t) {
                    auto& f = static_cast<InputCheckTest&>(t).Form();
                    f.Edit1.SetText("");
                    f.Edit2.SetText("");
                    f.InstanceSid.clear();
                    ConnectString.clear();
                  },
                  "Click BROWSE button to point the path to BACKUP directory", "Edit1"},
        InputCase{"NoPassword",
                  [](ProcedureFaultTest& t) {
                    auto& f = static_cast<InputCheckTest&>(t).Form();
                    f.Edit2.SetText("");
                    f.InstanceSid.clear();
                  },
                  "Input user SYS password", "Edit2"},
        InputCase{"NoInstance",
                  [](ProcedureFaultTest& t) {
                    static_cast<InputCheckTest&>(t).Form().InstanceSid.clear();
                    ConnectString.clear();
                  },
                  "Set up instance to be backed up!", "ComboBox1"},
        InputCase{"NoConnectString", [](ProcedureFaultTest&) { ConnectString.clear(); },
                  "Set up connect string to be connected!", "ComboBox2"},
        InputCase{"DirectoryWithApostrophe",
                  [](ProcedureFaultTest& t) {
                    auto& f = static_cast<InputCheckTest&>(t).Form();
                    f.Edit1.SetText("C:\\O'BRIEN");
                    f.BackupDir = "C:\\O'BRIEN";
                    f.Edit2.SetText("a\"b");
                  },
                  "The backup directory must not contain ' or \" characters.", "Edit1"},
        InputCase{"DirectoryWithQuote",
                  [](ProcedureFaultTest& t) {
                    auto& f = static_cast<InputCheckTest&>(t).Form();
                    f.Edit1.SetText("C:\\A\"B");
                    f.BackupDir = "C:\\A\"B";
                  },
                  "The backup directory must not contain ' or \" characters.", "Edit1"},
        InputCase{"PasswordWithQuote",
                  [](ProcedureFaultTest& t) {
                    static_cast<InputCheckTest&>(t).Form().Edit2.SetText("pass\"word");
                    ConnectString = "OR CL";
                  },
                  "The password must not contain \", line breaks or other control characters.",
                  "Edit2"},
        InputCase{"PasswordWithLineBreak",
                  [](ProcedureFaultTest& t) {
                    static_cast<InputCheckTest&>(t).Form().Edit2.SetText("pass\nword");
                  },
                  "The password must not contain \", line breaks or other control characters.",
                  "Edit2"},
        InputCase{"PasswordWithTab",
                  [](ProcedureFaultTest& t) {
                    static_cast<InputCheckTest&>(t).Form().Edit2.SetText("pass\tword");
                  },
                  "The password must not contain \", line breaks or other control characters.",
                  "Edit2"},
        InputCase{"InstanceNotASid",
                  [](ProcedureFaultTest& t) {
                    auto& f = static_cast<InputCheckTest&>(t).Form();
                    f.InstanceSid = "OR&CL";
                    f.ComboBox1.SetText("OR&CL");
                    ConnectString = "OR CL";
                  },
                  "The instance name may contain only letters, digits, _, $ and #.", "ComboBox1"},
        InputCase{"SelectorNotASid",
                  [](ProcedureFaultTest& t) {
                    static_cast<InputCheckTest&>(t).Form().ComboBox1.SetText("ORCL x");
                  },
                  "The instance name may contain only letters, digits, _, $ and #.", "ComboBox1"},
        InputCase{"ConnectStringWithBlank", [](ProcedureFaultTest&) { ConnectString = "OR CL"; },
                  "The connect string may contain only letters, digits, '.', '_' and '-'.",
                  "ComboBox2"},
        InputCase{"ConnectStringWithQuote", [](ProcedureFaultTest&) { ConnectString = "ORCL\"&x"; },
                  "The connect string may contain only letters, digits, '.', '_' and '-'.",
                  "ComboBox2"}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

TEST_F(ProcedureFaultTest, AcceptedInputsAndTheReleaseButtonsSetTheLogonUser) {
  ConnectString = "ORCL.world-1_a";
  form.Edit2.SetText("p@ss w0rd!$#");
  model.password = "p@ss w0rd!$#";
  model.banner = "Oracle8 Enterprise Edition Release 8.0.4.0.0 - Production";
  ChooseRelease(kRelease9);
  form.ComboBox2.SetText(ConnectString);
  Run();
  // The connect string and password pass; the banner overrides the button.
  EXPECT_TRUE(View().boxes.empty() || View().boxes[0].kind != BoxKind::Message);
  EXPECT_EQ(ConnectPassword, "p@ss w0rd!$#");
  EXPECT_TRUE(form.RadioButton2.Checked());
  EXPECT_EQ(ConnectUser, "internal");
  EXPECT_EQ(ReleaseKind, kRelease804);
}

TEST_F(ProcedureFaultTest, TheServersBannerDecidesTheRelease) {
  struct Case {
    const char* banner;
    const char* release;
    int kind;
    const char* user;
  };
  const Case cases[] = {
      {"Oracle9i Enterprise Edition Release 9.2.0.1.0 - Production", "9.2.0.1.0", kRelease9, "SYS"},
      {"Oracle8i Enterprise Edition Release 8.1.7.0.0 - Production", "8.1.7.0.0", kRelease81,
       "SYS"},
      {"Oracle8 Enterprise Edition Release 8.0.4.0.0 - Production", "8.0.4.0.0", kRelease804,
       "internal"},
      {"Oracle8 Release 8.0.5.0.0 - Production", "8.0.5.0.0", kRelease804, "internal"},
      {"Personal Oracle8i Release  8.1.6.0.0 - Production", "8.1.6.0.", kRelease81, "SYS"},
  };
  platform::TRadioButton* buttons[] = {&form.RadioButton1, &form.RadioButton2, &form.RadioButton3};
  for (const Case& c : cases) {
    model.banner = c.banner;
    // The operator's choice is overridden by the server's answer.
    ChooseRelease(c.kind == kRelease9 ? kRelease81 : kRelease9);
    Run();
    EXPECT_EQ(ServerRelease, c.release) << c.banner;
    EXPECT_EQ(ReleaseKind, c.kind) << c.banner;
    EXPECT_EQ(ConnectUser, c.user) << c.banner;
    EXPECT_TRUE(buttons[c.kind]->Checked()) << c.banner;
    EXPECT_TRUE(Finished()) << c.banner;
    EXPECT_NE(ReadBytes(Here("keldar.ini")).find(std::string("ORACLE_VERSION = ") + c.release),
              std::string::npos);
  }
}

// Both logons refused (SYSDBA, then a normal one): the refusal is an error
// line, and the operator is put back into the password field to retype it.
TEST_F(ProcedureFaultTest, ARefusedLogonPutsTheFocusOnThePasswordField) {
  form.Edit2.SetText("wrong");
  Run();
  const auto& logons = platform::fake::Database().logons;
  ASSERT_EQ(logons.size(), 2u);
  EXPECT_TRUE(logons[0].sysdba);
  EXPECT_FALSE(logons[1].sysdba);
  EXPECT_EQ(Journal().back(),
            "[1]   Logon denied! Verify user SYS password and try again! Connect string is ORCL");
  const std::map<std::string, const platform::TControl*> controls = {
      {"Edit1", &form.Edit1},         {"Edit2", &form.Edit2},     {"ComboBox1", &form.ComboBox1},
      {"ComboBox2", &form.ComboBox2}, {"Button2", &form.Button2}, {"Memo1", &form.Memo1}};
  for (const auto& [name, control] : controls) {
    EXPECT_EQ(control->FocusRequested(), name == "Edit2") << name;
  }
  EXPECT_TRUE(Processes().calls.empty());
}

// ---- Every stop of the procedure --------------------------------------------

struct StopCase {
  const char* name;
  std::function<void(ProcedureFaultTest&)> setUp;
  std::vector<std::string> lastLines;  // the journal's last lines, "[1] " marks kind 1
};

void PrintTo(const StopCase& c, std::ostream* out) {
  *out << c.name;
}

class ProcedureStopTest : public ProcedureFaultTest,
                          public ::testing::WithParamInterface<StopCase> {
 public:
  ServerModel& Model() { return model; }
  TMF& Form() { return form; }
  std::map<std::string, std::string>& Spools() { return spools; }
  std::set<std::string>& NotStarted() { return notStarted; }
  std::function<void(const std::string&)>& OnScript() { return onScript; }
  std::string& PfileText() { return pfileText; }
  int& FailStart() { return failStart; }
  void Use92Server() { Use92(); }
  using ProcedureFaultTest::DriveC;
};

ProcedureStopTest& T(ProcedureFaultTest& t) {
  return static_cast<ProcedureStopTest&>(t);
}

// Needs only a control file in the backup directory.
void ControlFileMissing(ProcedureFaultTest& t) {
  T(t).Model().controlFiles = "C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL";
}

// Needs only redo log members in the backup directory.
void MembersMissing(ProcedureFaultTest& t) {
  for (auto& group : T(t).Model().groups) {
    group.members.pop_back();
  }
}

// The next statement's first word(s) give no row.
std::function<void(ProcedureFaultTest&)> NoRowFor(std::string statement) {
  return [statement](ProcedureFaultTest& t) { T(t).Model().empty.insert(statement); };
}

// A directory where the script file should be written: it cannot be created.
void NoScriptFile(ProcedureFaultTest& t) {
  fs::create_directories(T(t).DriveC("sORCL.sql"));
}

// The parameters are in the file an IFILE line names, whose edits fail: the
// name its backup must take is held by a folder.
void EditsOfTheIfileTargetFail(ProcedureFaultTest& t) {
  testing_support::WriteBytes(T(t).DriveC("oracle/ora81/DATABASE/initORCL.ora"),
                              "IFILE='C:\\oracle\\admin\\init.ora'\n");
  fs::create_directories(T(t).DriveC("oracle/admin/initora.old"));
  testing_support::WriteBytes(T(t).DriveC("oracle/admin/init.ora"), testing_support::kInit81);
  testing_support::WriteBytes(T(t).DriveC("KELDPREP/pfileORCL.ora"), "saved");
}

const std::string kCannotCreateScript =
    "[1]   It's impossible to create file c:\\sORCL.sql.  Processing is not possible!";

TEST_P(ProcedureStopTest, StopsWithItsLineAndKind) {
  GetParam().setUp(*this);
  Run();
  const std::vector<std::string> journal = Journal();
  const std::vector<std::string>& expected = GetParam().lastLines;
  ASSERT_GE(journal.size(), expected.size()) << testing::PrintToString(journal);
  EXPECT_EQ(
      std::vector<std::string>(journal.end() - static_cast<long>(expected.size()), journal.end()),
      expected)
      << testing::PrintToString(journal);
  EXPECT_FALSE(Finished());
  EXPECT_FALSE(fs::exists(Here("keldar.ini")));
}

INSTANTIATE_TEST_SUITE_P(
    Stops, ProcedureStopTest,
    ::testing::Values(
        // Inputs, parameter files, connection and release.
        StopCase{"NlsLangRegistryError",
                 [](ProcedureFaultTest&) {
                   platform::fake::SetRegistryNumber("SOFTWARE\\ORACLE\\HOME0", "NLS_LANG", 1);
                 },
                 {"  init.ora = C:\\oracle\\ora81\\DATABASE\\initORCL.ora",
                  "[1]   Some unexpected problem with registry... Check ORACLE\\HOME0\\NLS_LANG "
                  "parameter - it should be AMERICAN_AMERICA.CL8MSWIN1251"}},
        StopCase{"LogonDenied",
                 [](ProcedureFaultTest& t) { T(t).Form().Edit2.SetText("wrong"); },
                 {"  DATABASE Connection...",
                  "[1]   Logon denied! Verify user SYS password and try again! Connect string "
                  "is ORCL"}},
        StopCase{"VersionQueryEmpty",
                 NoRowFor("SELECT banner"),
                 {"  Checking version number....", "[1]   Version number incorrect query "}},
        StopCase{"BatchFileCannotBeCreated",
                 [](ProcedureFaultTest& t) {
                   T(t).Model().banner =
                       "Oracle8 Enterprise Edition Release 8.0.4.0.0 - Production";
                   fs::create_directories(T(t).DriveC("svrORCL.bat"));
                 },
                 {"  Oracle8 Enterprise Edition Release 8.0.4.0.0 - Production",
                  "[1]   It's impossible to create file c:\\svrORCL.bat .  Processing is not "
                  "possible!"}},
        StopCase{"BasicParametersCannotBeSaved",
                 [](ProcedureFaultTest& t) {
                   fs::remove(T(t).DriveC("oracle/ora81/DATABASE/initORCL.ora"));
                   T(t).Model().charset = "US7ASCII";
                 },
                 {"  ----------------------------------",
                  "[1]   Basic parameters could not be stored in C:\\KELDPREP\\pfileORCL.ora. "
                  "Nothing has been changed. Processing is not possible!"}},
        StopCase{"SpfileParametersCannotBeSaved",
                 [](ProcedureFaultTest& t) {
                   T(t).Use92Server();
                   T(t).Spools()["create pfile"] = "ORA-27041: unable to open file\r\n";
                 },
                 {"  ------------ End -----------------",
                  "[1]   Basic parameters could not be stored in C:\\KELDPREP\\pfileORCL.ora. "
                  "Nothing has been changed. Processing is not possible!"}},
        // Character set, control files, redo logs.
        StopCase{"CharacterSetQueryEmpty",
                 NoRowFor("SELECT VALUE$"),
                 {"  Checking character settings....", "[1]   Character set incorrect query "}},
        StopCase{"CharacterSetScriptCannotBeWritten",
                 [](ProcedureFaultTest& t) {
                   T(t).Model().charset = "US7ASCII";
                   NoScriptFile(t);
                 },
                 {"  Try to change character set... ",
                  "[1]   It's impossible to create file c:\\sORCL.sql",
                  "[1]   Attempt to change character set failed. Call your system "
                  "administrator!"}},
        StopCase{"CharacterSetReconnectRefused",
                 [](ProcedureFaultTest& t) {
                   T(t).Model().charset = "US7ASCII";
                   T(t).Model().refuseFromLogon = 2;
                 },
                 {"  ------------ End -----------------",
                  "[1]   Unsuccessful database connect character set changing!, error:",
                  "ORA-12500: TNS:listener failed to start a dedicated server process", ""}},
        StopCase{"CharacterSetReconnectWithoutSession",
                 [](ProcedureFaultTest& t) {
                   T(t).Model().charset = "US7ASCII";
                   T(t).Model().sessionlessFromLogon = 2;
                 },
                 {"  ------------ End -----------------",
                  "[1]   Unsuccessful database connect character set changing!"}},
        StopCase{"CharacterSetRefusedByTheServer",
                 [](ProcedureFaultTest& t) {
                   T(t).Model().charset = "WE8ISO8859P1";
                   T(t).Spools()["CHARACTER SET"] =
                       "ORA-12712: new character set must be a "
                       "superset of old character set\r\n";
                 },
                 {"  ------------ End -----------------",
                  "[1]   Character set is still WE8ISO8859P1 instead of CL8MSWIN1251 after the "
                  "attempt to change it. Processing is not possible!"}},
        StopCase{"ControlFilesQueryEmpty",
                 NoRowFor("select value from sys.v_$parameter"),
                 {"  Checking control files....", "  Control files incorrect query "}},
        StopCase{"ControlFileCheckReconnectRefused",
                 [](ProcedureFaultTest& t) { T(t).Model().refuseFromLogon = 2; },
                 {"  C:\\BACKUP\\CONTROL02.CTL",
                  "[1]   Unsuccessful database connect after control file checking, error:",
                  "ORA-12500: TNS:listener failed to start a dedicated server process", ""}},
        StopCase{"ControlFileCheckReconnectWithoutSession",
                 [](ProcedureFaultTest& t) { T(t).Model().sessionlessFromLogon = 2; },
                 {"  C:\\BACKUP\\CONTROL02.CTL",
                  "[1]   Unsuccessful database connect after control file checking"}},
        StopCase{"LogGroupsQueryEmpty",
                 NoRowFor("select group#"),
                 {"  Checking log files....", "  Group Log files incorrect query "}},
        StopCase{
            "NotEnoughFreeSpace",
            [](ProcedureFaultTest& t) {
              ControlFileMissing(t);
              platform::fake::SetDriveFreeBytes(3, 2000000);
            },
            {"  Log files configuration - OK!",
             "  It's necessary to have minimum 12+2*1048576 = 2097164", "  We have only 2000000",
             "[1]   It's not enough free space! Processing is not possible"}},
        StopCase{"BackupDirectoryWithoutDriveLetter",
                 [](ProcedureFaultTest& t) {
                   MembersMissing(t);
                   T(t).Form().Edit1.SetText("\\\\server\\BACKUP");
                 },
                 {"  It's necessary to have minimum 12+2*1048576 = 2097164", "  We have only -1",
                  "[1]   It's not enough free space! Processing is not possible"}},
        StopCase{"FreeSpaceQuestionCancelled",
                 [](ProcedureFaultTest& t) {
                   ControlFileMissing(t);
                   platform::fake::SetDriveFreeBytes(3, 3000000);
                   View().questionAnswers = {false};
                 },
                 {"  Log files configuration - OK!",
                  "[1]   It's not enough free space! Processing is not possible"}},
        StopCase{"ControlFileCopyFails",
                 [](ProcedureFaultTest& t) {
                   ControlFileMissing(t);
                   T(t).NotStarted().insert("shutdown transactional");
                 },
                 {"[1]   It's impossible to run C:\\oracle\\ora81\\BIN\\sqlplusw.exe  to "
                  "shutdown database!",
                  "[1]   Unsuccessful attempt to add new control file"}},
        StopCase{"ControlFileAddedReconnectRefused",
                 [](ProcedureFaultTest& t) {
                   ControlFileMissing(t);
                   T(t).Model().refuseFromLogon = 3;
                 },
                 {"  Processing OK",
                  "[1]   Unsuccessful  database connect after control file adding, error:",
                  "ORA-12500: TNS:listener failed to start a dedicated server process", ""}},
        StopCase{
            "ControlFileAddedReconnectWithoutSession",
            [](ProcedureFaultTest& t) {
              ControlFileMissing(t);
              T(t).Model().sessionlessFromLogon = 3;
            },
            {"  Processing OK", "[1]   Unsuccessful database connect after control file adding!"}},
        StopCase{"ControlFileRecheckReconnectRefused",
                 [](ProcedureFaultTest& t) {
                   ControlFileMissing(t);
                   T(t).Model().refuseFromLogon = 4;
                 },
                 {"  C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL",
                  "  Unsuccessful connect to database after control file adding!"}},
        StopCase{"ControlFileRecheckReconnectWithoutSession",
                 [](ProcedureFaultTest& t) {
                   ControlFileMissing(t);
                   T(t).Model().sessionlessFromLogon = 4;
                 },
                 {"  C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL",
                  "  Unsuccessful connect to database after control file adding!"}},
        StopCase{"RedoLogMembersFail",
                 [](ProcedureFaultTest& t) {
                   MembersMissing(t);
                   NoScriptFile(t);
                 },
                 {"  Try to shutdown Oracle...", kCannotCreateScript,
                  "  Unsuccesfull attempt to add log files!"}},
        StopCase{"RedoLogMembersReconnectRefused",
                 [](ProcedureFaultTest& t) {
                   MembersMissing(t);
                   T(t).Spools()["startup open"] = "Database mounted.\r\n";
                   T(t).Model().refuseFromLogon = 3;
                 },
                 {"  ------------ End -----------------",
                  "  Unsuccessful  database connect after log file adding, error:",
                  "ORA-12500: TNS:listener failed to start a dedicated server process", ""}},
        StopCase{"RedoLogMembersReconnectWithoutSession",
                 [](ProcedureFaultTest& t) {
                   MembersMissing(t);
                   T(t).Spools()["startup open"] = "Database mounted.\r\n";
                   T(t).Model().sessionlessFromLogon = 3;
                 },
                 {"  ------------ End -----------------",
                  "  Unsuccessful database connect after log file adding!"}},
        // Archive mode and completion.
        StopCase{"LogModeQueryEmpty",
                 NoRowFor("select log_mode"),
                 {"  Checking database mode ...", "  Archive log mode incorrect query "}},
        StopCase{"ArchiverQueryEmpty",
                 NoRowFor("select archiver"),
                 {"  ARCHIVELOG mode set up - OK!", "  Archive log start mode incorrect query "}},
        StopCase{
            "DestinationQueryEmpty",
            NoRowFor("select UPPER(name)"),
            {"  ARCHIVELOG Auto Start set up - OK!", "  Log Archive Destination incorrect query "}},
        StopCase{"PfileFromSpfileFails",
                 [](ProcedureFaultTest& t) {
                   T(t).Use92Server();
                   testing_support::WriteBytes(T(t).DriveC("KELDPREP/pfileORCL.ora"), "saved");
                   T(t).Model().archiver = "STOPPED";
                   T(t).Spools()["create pfile"] = "ORA-01565: error in identifying file\r\n";
                 },
                 {"  ------------ End -----------------",
                  "[1]   Unsuccessful attempt to create pfile from spfile!"}},
        StopCase{"AutoArchiveLineFails92",
                 [](ProcedureFaultTest& t) {
                   T(t).Use92Server();
                   T(t).Model().archiver = "STOPPED";
                   // The server reports the file written but it is not there.
                   T(t).OnScript() = [&t](const std::string& kind) {
                     if (kind == "create pfile") {
                       fs::remove(T(t).DriveC("pfile.ora"));
                     }
                   };
                 },
                 {"  Try to change to auto start mode...",
                  "  Unsuccesful attempt to change init.ora to automatical archival!", kRestore}},
        StopCase{"DestinationLineFails92",
                 [](ProcedureFaultTest& t) {
                   T(t).Use92Server();
                   T(t).Model().destinations = {{"LOG_ARCHIVE_DEST", ""}};
                   T(t).OnScript() = [&t](const std::string& kind) {
                     if (kind == "create pfile") {
                       fs::remove(T(t).DriveC("pfile.ora"));
                     }
                   };
                 },
                 {"  Try to add archive files destination...",
                  "[1]   Unsuccesful attempt to change path to Archive Log files in init.ora for "
                  "automatical archival!",
                  kRestore}},
        StopCase{"AutoArchiveLineFails8",
                 [](ProcedureFaultTest& t) {
                   T(t).Model().archiver = "STOPPED";
                   EditsOfTheIfileTargetFail(t);
                 },
                 {"  Try to change to auto start mode...",
                  "  Unsuccesful attempt to change init.ora to automatical archival!", kRestore}},
        StopCase{"DestinationLineFails8",
                 [](ProcedureFaultTest& t) {
                   T(t).Model().destinations = {{"LOG_ARCHIVE_DEST", "C:\\oracle\\arch"}};
                   EditsOfTheIfileTargetFail(t);
                 },
                 {"  Try to add archive files destination...",
                  "[1]   Unsuccesful attempt to change path to Archive Log files in init.ora for "
                  "automatical archival!",
                  kRestore}},
        StopCase{"ArchiveFolderCannotBeCreated",
                 [](ProcedureFaultTest& t) {
                   T(t).Model().destinations = {{"LOG_ARCHIVE_DEST_1", ""}};
                   testing_support::WriteBytes(T(t).DriveC("BACKUP/ArchLog"), "a file");
                 },
                 {"  Path to Archive Log Files has been changed in init.ora - OK!",
                  "[1]   Unsuccesful attempt to create directory for  Archive Log files "
                  "C:\\BACKUP\\ArchLog"}},
        StopCase{"SpfileFromPfileFails",
                 [](ProcedureFaultTest& t) {
                   T(t).Use92Server();
                   T(t).Model().archiver = "STOPPED";
                   T(t).Spools()["create spfile"] =
                       "ORA-01078: failure in processing system "
                       "parameters\r\n";
                 },
                 {"  ------------ End -----------------",
                  "[1]   Unsuccessful attempt to create spfile from pfile!"}},
        StopCase{"StartupOpenNotRun",
                 [](ProcedureFaultTest& t) {
                   T(t).Model().archiver = "STOPPED";
                   T(t).NotStarted().insert("startup open");
                 },
                 {"[1]   It's impossible to run C:\\oracle\\ora81\\BIN\\sqlplusw.exe to startup "
                  "and open database!",
                  "[1]   Oracle Server startup open failed!"}},
        StopCase{"StartupOpenNotConfirmed",
                 [](ProcedureFaultTest& t) {
                   T(t).Model().archiver = "STOPPED";
                   T(t).Spools()["startup open"] = "Database opened.\r\nDatabase opened.\r\n";
                 },
                 {"  ------------ End -----------------",
                  "[1]   Database startup open is failed! See svrmgrl.log for more "
                  "information!"}},
        StopCase{"FinalReconnectRefused",
                 [](ProcedureFaultTest& t) { T(t).Model().refuseFromLogon = 3; },
                 {"  Log Archive Destination - OK",
                  "[1]   Unsuccessful  database connect after archive mode changing, error:",
                  "ORA-12500: TNS:listener failed to start a dedicated server process", ""}},
        StopCase{"FinalReconnectWithoutSession",
                 [](ProcedureFaultTest& t) { T(t).Model().sessionlessFromLogon = 3; },
                 {"  Log Archive Destination - OK",
                  "[1]   Unsuccessful  database connect after archive mode changing!"}}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

}  // namespace
