// Under Wine on a provisioned 9.2 server (ora92_needs_everything), with the
// real process start of sqlplusw.exe: shutdown and startup in every mode, a
// refused logon, the character set conversion, and the server parameter file
// conversions with the switch-over. The tests run in order on one server.
#include <gtest/gtest.h>

#include <string>

#include "paramfile/parameter_file_conversion.h"
#include "platform/process.h"
#include "scripts/character_set.h"
#include "scripts/script_runner.h"
#include "scripts/shutdown_startup.h"
#include "wine_script_fixture.h"

namespace {

const char kHome[] = "C:\\oracle\\ora92";
const char kInit[] = "C:\\oracle\\ora92\\DATABASE\\initORCL.ora";
const char kSpfile[] = "C:\\oracle\\ora92\\DATABASE\\spfileORCL.ora";

class Scripts92UnderWine : public testing_support::WineScriptFixture {
 protected:
  Scripts92UnderWine() { UseServer(kHome, kRelease9); }
};

TEST_F(Scripts92UnderWine, ShutdownAndStartupInEveryMode) {
  ASSERT_EQ(State().status, standin::Status::Open);
  ASSERT_EQ(ShutdownDatabase("transactional"), 0);
  EXPECT_EQ(CountSpoolLines("ORACLE instance shut down.\n"), 1);
  EXPECT_EQ(State().status, standin::Status::Down);
  EXPECT_TRUE(Exists("c:\\sORCL.sql"));

  ASSERT_EQ(StartupDatabase("open"), 0);
  EXPECT_EQ(CountSpoolLines("Database opened.\n"), 1);
  EXPECT_EQ(State().status, standin::Status::Open);
  EXPECT_FALSE(Exists("c:\\sORCL.sql"));

  ASSERT_EQ(ShutdownDatabase("immediate"), 0);
  EXPECT_EQ(CountSpoolLines("ORACLE instance shut down.\n"), 1);
  ASSERT_EQ(StartupDatabase("archivelog"), 0);
  EXPECT_EQ(CountSpoolLines("Database mounted.\n"), 1);
  EXPECT_TRUE(State().archiveLogMode);
  EXPECT_EQ(State().status, standin::Status::Open);
  // The archive state is listed into the spool and so into the journal.
  EXPECT_TRUE(Journalled("Database log mode              Archive Mode"));
  EXPECT_TRUE(Journalled("  ------------ End -----------------"));
}

TEST_F(Scripts92UnderWine, RefusedLogonChangesNothingAndSaysNothingWent) {
  CommandString = ToolCommand + " \"sys/wrong@ORCL as sysdba\"";
  ASSERT_EQ(ShutdownDatabase("immediate"), 0);
  EXPECT_EQ(CountSpoolLines("ORACLE instance shut down.\n"), 0);
  EXPECT_EQ(State().status, standin::Status::Open);
  EXPECT_EQ(ConvertParameterFile(0, ""), -3);
  EXPECT_FALSE(Exists("c:\\pfile.ora"));
}

TEST_F(Scripts92UnderWine, CharacterSetOfUs7AsciiServerIsConverted) {
  ASSERT_EQ(State().characterSet, "US7ASCII");
  ASSERT_EQ(ChangeCharacterSet(), 0);
  standin::InstanceState state = State();
  EXPECT_EQ(state.characterSet, "CL8MSWIN1251");
  EXPECT_EQ(state.status, standin::Status::Open);
  EXPECT_FALSE(state.restricted);
  EXPECT_FALSE(Exists("c:\\sORCL.sql"));
  EXPECT_TRUE(Journalled("ALTER SYSTEM SET JOB_QUEUE_PROCESSES=0 SCOPE=MEMORY;"));
}

TEST_F(Scripts92UnderWine, ServerParameterFileRoundTripWithSwitchOver) {
  const std::string programCopy = platform::ExecutableDirectory() + "\\initORCL.old";
  DeleteFileA(programCopy.c_str());

  // A server started from its server parameter file while init<SID>.ora
  // still holds the parameters.
  ASSERT_EQ(ConvertParameterFile(0, ""), 0);
  const std::string parameters = ReadFile("c:\\pfile.ora");
  ASSERT_NE(parameters.find("db_name"), std::string::npos) << parameters;
  WriteFile(kInit, parameters);
  form.InitFilePath = kInit;

  // The server will not replace the file it runs on: -3, init file untouched.
  ASSERT_EQ(ConvertParameterFile(1, ""), -3);
  EXPECT_EQ(ReadFile(kInit), parameters);
  EXPECT_FALSE(Exists(programCopy));
  EXPECT_FALSE(Exists("C:\\oracle\\ora92\\DATABASE\\initORCL.old"));
  EXPECT_TRUE(Journalled("ORA-32002: cannot create SPFILE already being used by the instance"));

  // Without a server parameter file (started from init<SID>.ora), create
  // pfile is refused and a text file left from before is not used.
  ASSERT_EQ(ShutdownDatabase("immediate"), 0);
  ASSERT_TRUE(DeleteFileA(kSpfile));
  ASSERT_EQ(StartupDatabase("open"), 0);
  ASSERT_EQ(State().spfileInUse, "");
  WriteFile("c:\\pfile.ora", "*.db_name='STALE'\r\n");
  EXPECT_EQ(ConvertParameterFile(0, ""), -3);
  EXPECT_FALSE(Exists("c:\\pfile.ora"));

  // Back into a server parameter file from a folder with an apostrophe: the
  // first time the init file is saved twice and turned into the pointer file.
  ASSERT_TRUE(CreateDirectoryA("C:\\Bob's tools", nullptr));
  WriteFile("C:\\Bob's tools\\init.ora", parameters);
  form.Memo1.SetLines({""});
  ASSERT_EQ(ConvertParameterFile(1, "C:\\Bob's tools\\init.ora"), 0);
  EXPECT_TRUE(Exists(kSpfile));
  EXPECT_EQ(ReadFile(programCopy), parameters);
  EXPECT_EQ(ReadFile("C:\\oracle\\ora92\\DATABASE\\initORCL.old"), parameters);
  EXPECT_EQ(ReadFile(kInit),
            "#Previous version of C:\\oracle\\ora92\\DATABASE\\initORCL.ora\r\n"
            "#was renamed to C:\\oracle\\ora92\\DATABASE\\initORCL.old\r\n"
            "#by KELDPREP.EXE 31.03.03\r\n"
            "SPFILE='C:\\oracle\\ora92\\DATABASE\\spfileORCL.ora'\r\n");
  EXPECT_TRUE(
      Journalled("  File C:\\oracle\\ora92\\DATABASE\\initORCL.ora has not been renamed into "
                 "C:\\oracle\\ora92\\DATABASE\\initORCL.old, error number " +
                 std::to_string(ERROR_ALREADY_EXISTS)));

  // The instance now starts from the server parameter file, and the round
  // trip back into a text file works.
  ASSERT_EQ(ShutdownDatabase("immediate"), 0);
  ASSERT_EQ(StartupDatabase("open"), 0);
  EXPECT_EQ(CountSpoolLines("Database opened.\n"), 1);
  EXPECT_FALSE(State().spfileInUse.empty());
  ASSERT_EQ(ConvertParameterFile(0, "C:\\Bob's tools\\round.ora"), 0);
  EXPECT_NE(ReadFile("C:\\Bob's tools\\round.ora").find("db_name"), std::string::npos);

  DeleteFileA(programCopy.c_str());
}

}  // namespace
