// The console view: which stream each journal entry and box goes to, the
// question answered by rule, the directory dialog answered with the given
// directory as the dialog's result; and the console program's refusals
// before anything is touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "app/run_state.h"
#include "console/console_program.h"
#include "console/console_view.h"
#include "journal/journal.h"
#include "platform/fake/fake_console_input.h"
#include "platform/fake/fake_drive_space.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fixed_clock.h"
#include "platform/message_box.h"
#include "procedure/procedure.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class ConsoleViewTest : public ::testing::Test {
 protected:
  ConsoleViewTest() {
    ResetProgramState();
    platform::fake::SetLocalTime({2003, 3, 31, 9, 5, 7});
    MF = &form;
  }
  ~ConsoleViewTest() override {
    MF = nullptr;
    ResetProgramState();
  }

  testing_support::ScopedTempDir dir;
  TMF form;
  console::StringOut out;
  console::StringOut err;
};

TEST_F(ConsoleViewTest, PlainEntriesGoToStandardOutputErrorsToBoth) {
  console::ConsoleView view(out, err, {});
  view.Watch(form.Memo1);
  WriteJournal("Connected!", kJournalPlain);
  WriteJournal("", kJournalPlain);  // a blank line in the log file only
  EXPECT_EQ(out.Text(), "  Connected!\n");
  EXPECT_EQ(err.Text(), "");

  WriteJournal("Character set incorrect query ", kJournalError);
  EXPECT_EQ(out.Text(), "  Connected!\n  Character set incorrect query \n");
  EXPECT_EQ(err.Text(), "ERROR! Character set incorrect query \n");
  EXPECT_EQ(view.ErrorsShown(), 1);
  // The log file has both entries as the window writes them.
  const std::string log = testing_support::ReadBytes(dir.Path() / "ou310303.log");
  EXPECT_NE(log.find(" 9:05:07    Connected!\r\n\r\n31/03/2003"), std::string::npos) << log;
}

TEST_F(ConsoleViewTest, LinesAlreadyInTheMemoAreNotRepeated) {
  form.Memo1.AddLine("before");
  console::ConsoleView view(out, err, {});
  view.Watch(form.Memo1);
  form.Memo1.AddLine("  The program is intended");
  EXPECT_EQ(out.Text(), "  The program is intended\n");
}

TEST_F(ConsoleViewTest, MessageBoxesArePrintedOnBothStreams) {
  console::ConsoleView view(out, err, {});
  platform::ShowMessage("Input user SYS password");
  EXPECT_EQ(out.Text(), "[message] Input user SYS password\n");
  EXPECT_EQ(err.Text(), "[message] Input user SYS password\n");
}

TEST_F(ConsoleViewTest, FreeSpaceQuestionIsCancelledUnlessYes) {
  // 1,000 bytes free: room for the fixes (600) but not for twice the logs (1,100).
  platform::fake::ResetDrives();
  platform::fake::SetDriveFreeBytes(3, 1000);
  form.Edit1.SetText("C:\\BACKUP");
  LogGroupList = {"1", "2", "3", "4", "5"};
  ProcedureValues run;
  run.ControlFileSize = 100;
  run.LogGroupBytes = 100;
  for (bool yes : {false, true}) {
    out.Clear();
    err.Clear();
    console::ConsoleView view(out, err, {.answerOk = yes, .directory = ""});
    view.Watch(form.Memo1);
    EXPECT_EQ(CheckFreeSpace(run), yes);
    EXPECT_NE(out.Text().find("[KELDAR_PREP] Your free space is about to finish!"),
              std::string::npos)
        << out.Text();
    if (yes) {
      EXPECT_NE(out.Text().find("[answer] OK (--yes)\n"), std::string::npos);
      EXPECT_EQ(err.Text(), "");
    } else {
      EXPECT_NE(out.Text().find("[answer] Cancel (no --yes)\n"
                                "  It's not enough free space! Processing is not possible\n"),
                std::string::npos)
          << out.Text();
      EXPECT_EQ(err.Text(), "ERROR! It's not enough free space! Processing is not possible\n");
    }
  }
  platform::fake::ResetDrives();
}

TEST_F(ConsoleViewTest, DirectoryIsTakenAsTheDialogsResult) {
  struct Case {
    const char* given;
    const char* backupDir;
  };
  const Case cases[] = {
      {"C:\\Backup\\Ora", "C:\\BACKUP\\ORA"},
      {"c:\\backup\\", "C:\\BACKUP"},
      {"d:\\backup\\\\", "D:\\BACKUP"},
      {"D:", "D:"},
      {"D:\\", "D:"},
  };
  for (const Case& c : cases) {
    console::ConsoleView view(out, err, {.answerOk = false, .directory = c.given});
    form.SpeedButton1Click();
    EXPECT_EQ(form.BackupDir, c.backupDir) << c.given;
    EXPECT_EQ(form.Edit1.Text(), c.backupDir) << c.given;
    EXPECT_TRUE(form.Button2.Enabled());
    EXPECT_EQ(fs::current_path(), dir.Path());
  }
  // No directory: the dialog counts as cancelled.
  console::ConsoleView view(out, err, {});
  form.SpeedButton1Click();
  EXPECT_EQ(form.BackupDir, "D:");
}

class ConsoleProgramTest : public ConsoleViewTest {
 protected:
  ConsoleProgramTest() {
    platform::fake::Console() = {};
    platform::fake::ClearRegistry();
  }
  ~ConsoleProgramTest() override { platform::fake::Console() = {}; }

  int Run(const std::vector<std::string>& arguments, const std::string& input = "") {
    console::StringIn in(input);
    return RunConsoleProgram(arguments, in, out, err);
  }
  bool NothingTouched() const { return fs::is_empty(dir.Path()); }
};

TEST_F(ConsoleProgramTest, BadArgumentsEndWithUsageBeforeAnythingIsTouched) {
  EXPECT_EQ(Run({"--backup-dir", "C:\\B", "--bogus"}, "pw\n"), 2);
  EXPECT_EQ(err.Text().rfind("keldprepc: unknown option --bogus\n\nusage: keldprepc", 0), 0u)
      << err.Text();
  EXPECT_EQ(out.Text(), "");
  EXPECT_TRUE(NothingTouched());
}

TEST_F(ConsoleProgramTest, HelpPrintsUsageAndExitCodes) {
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out.Text().find("Exit codes:"), std::string::npos);
  EXPECT_TRUE(NothingTouched());
}

TEST_F(ConsoleProgramTest, MissingPasswordIsABadArgument) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string input;
    const char* reason;
  };
  testing_support::WriteBytes(dir.Path() / "../keldprepc-empty-password", "\r\nsecond\r\n");
  const std::string emptyFile = (dir.Path() / "../keldprepc-empty-password").string();
  const Case cases[] = {
      {"empty standard input", {"--backup-dir", "C:\\B"}, "", "no password on standard input"},
      {"blank first line",
       {"--backup-dir", "C:\\B", "--check"},
       "\r\nsecret\n",
       "no password on standard input"},
      {"no such file",
       {"--backup-dir", "C:\\B", "--password-file", (dir.Path() / "../no-such-file").string()},
       "secret\n",
       "cannot read the password file"},
      {"file with an empty first line",
       {"--backup-dir", "C:\\B", "--password-file", emptyFile},
       "",
       "the first line of the password file"},
  };
  for (const Case& c : cases) {
    out.Clear();
    err.Clear();
    EXPECT_EQ(Run(c.arguments, c.input), 2) << c.what;
    EXPECT_NE(err.Text().find(c.reason), std::string::npos) << c.what << ": " << err.Text();
    EXPECT_TRUE(NothingTouched()) << c.what;
  }
  fs::remove(emptyFile);
}

TEST_F(ConsoleProgramTest, PasswordFromEachSourceIsTakenAndNeverPrinted) {
  // The backup directory exists: the run gets as far as "Begin".
#ifndef _WIN32
  setenv("KELDPREP_DRIVE_ROOT", dir.Path().c_str(), 1);
  fs::create_directories(dir.Path() / "c" / "B");
  const std::string backup = "C:\\B";
#else
  fs::create_directories(dir.Path() / "B");
  const std::string backup = (dir.Path() / "B").string();
#endif
  const std::string file = (dir.Path() / "../keldprepc-password").string();
  testing_support::WriteBytes(file, "s3cret-file\r\nnot this\r\n");
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string input;
    bool console;
    const char* secret;
  };
  const Case cases[] = {
      {"file",
       {"--backup-dir", backup, "--password-file", file, "--json"},
       "",
       false,
       "s3cret-file"},
      {"standard input",
       {"--backup-dir", backup, "--json"},
       "s3cret-pipe\r\n",
       false,
       "s3cret-pipe"},
      {"typed", {"--backup-dir", backup, "--json"}, "not read\n", true, "s3cret-typed"},
  };
  for (const Case& c : cases) {
    out.Clear();
    err.Clear();
    platform::fake::Console() = {};
    platform::fake::Console().isConsole = c.console;
    platform::fake::Console().typedLines = {c.secret};
    // Start-up finds no installation here, so "Begin" stops at its inputs:
    // past the password, never at it.
    EXPECT_EQ(Run(c.arguments, c.input), 1) << c.what << err.Text();
    EXPECT_EQ(platform::fake::Console().prompts.size(), c.console ? 1u : 0u) << c.what;
    EXPECT_NE(out.Text().find("[message] Set up instance to be backed up!"), std::string::npos)
        << c.what << out.Text();
    for (const std::string& text :
         {out.Text(), err.Text(), testing_support::ReadBytes(dir.Path() / "ou310303.log")}) {
      EXPECT_EQ(text.find(c.secret), std::string::npos) << c.what;
    }
    // The summary is the last line.
    const std::string printed = out.Text();
    const std::size_t last = printed.rfind('\n', printed.size() - 2);
    EXPECT_EQ(printed.substr(last + 1, 30), "{\"outcome\":\"stopped\",\"exitCode") << c.what;
  }
  fs::remove(file);
#ifndef _WIN32
  unsetenv("KELDPREP_DRIVE_ROOT");
#endif
}

}  // namespace
