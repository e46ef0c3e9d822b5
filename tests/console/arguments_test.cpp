// The console program's command line: every option, and every way to get it
// wrong, as a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_state.h"
#include "console/arguments.h"

namespace {

// One command line that must parse, with every field the parse must give for it. Fields the
// command line leaves out keep their empty form.
struct Accepted {
  const char* what;
  std::vector<std::string> arguments;
  ConsoleMode mode;
  // Empty when no --backup-dir was given, which only the restart, restore and help modes allow
  // here.
  const char* backupDir;
  const char* sid;  // null: not given
  const char* connect;
  // -1 when no --release was given; otherwise one of the kRelease constants.
  int releaseKind;
  const char* passwordFile;
  bool yes;
  bool json;
};

TEST(ConsoleArgumentsTest, EveryOptionIsTaken) {
  // Option names match in any case, while values are kept as written, spaces and case included. A
  // value comes as the next argument or after =. --restore with --check gives RestoreCheck. A bare
  // c: passes as a backup directory. --help still records the other values it was given.
  const Accepted cases[] = {
      {"backup directory only",
       {"--backup-dir", "D:\\Backup"},
       ConsoleMode::Run,
       "D:\\Backup",
       nullptr,
       nullptr,
       -1,
       nullptr,
       false,
       false},
      {"all of a run",
       {"--backup-dir", "C:\\B", "--sid", "TEST", "--connect", "TEST.WORLD", "--release", "8.1",
        "--password-file", "pw.txt", "--yes", "--json"},
       ConsoleMode::Run,
       "C:\\B",
       "TEST",
       "TEST.WORLD",
       kRelease81,
       "pw.txt",
       true,
       true},
      {"values after =",
       {"--backup-dir=E:\\X Y", "--sid=ORCL", "--connect=ORCL", "--release=9", "--password-file=p"},
       ConsoleMode::Run,
       "E:\\X Y",
       "ORCL",
       "ORCL",
       kRelease9,
       "p",
       false,
       false},
      {"release 8.0.4",
       {"--release", "8.0.4", "--backup-dir", "c:"},
       ConsoleMode::Run,
       "c:",
       nullptr,
       nullptr,
       kRelease804,
       nullptr,
       false,
       false},
      {"root of a drive",
       {"--backup-dir", "R:\\"},
       ConsoleMode::Run,
       "R:\\",
       nullptr,
       nullptr,
       -1,
       nullptr,
       false,
       false},
      {"check",
       {"--check", "--backup-dir", "C:\\B", "--json"},
       ConsoleMode::Check,
       "C:\\B",
       nullptr,
       nullptr,
       -1,
       nullptr,
       false,
       true},
      {"restart without a directory",
       {"--restart-services", "--sid", "ORCL", "--release", "9"},
       ConsoleMode::RestartServices,
       "",
       "ORCL",
       nullptr,
       kRelease9,
       nullptr,
       false,
       false},
      {"restore without a directory",
       {"--restore", "--sid", "ORCL", "--password-file", "p", "--json"},
       ConsoleMode::Restore,
       "",
       "ORCL",
       nullptr,
       -1,
       "p",
       false,
       true},
      {"restore, only looking",
       {"--Restore", "--check", "--release", "8.1"},
       ConsoleMode::RestoreCheck,
       "",
       nullptr,
       nullptr,
       kRelease81,
       nullptr,
       false,
       false},
      {"help alone",
       {"--help"},
       ConsoleMode::Help,
       "",
       nullptr,
       nullptr,
       -1,
       nullptr,
       false,
       false},
      {"option names in any case",
       {"--Backup-Dir", "C:\\B", "--SID=orcl", "--CONNECT", "Orcl.World", "--Release", "9",
        "--Password-File", "p", "--YES", "--Json"},
       ConsoleMode::Run,
       "C:\\B",
       "orcl",
       "Orcl.World",
       kRelease9,
       "p",
       true,
       true},
      {"check in capitals",
       {"--CHECK", "--backup-dir", "C:\\B"},
       ConsoleMode::Check,
       "C:\\B",
       nullptr,
       nullptr,
       -1,
       nullptr,
       false,
       false},
      {"a value may begin with one dash",
       {"--backup-dir", "C:\\B", "--sid", "-ORCL"},
       ConsoleMode::Run,
       "C:\\B",
       "-ORCL",
       nullptr,
       -1,
       nullptr,
       false,
       false},
      {"help wins over a missing directory",
       {"--sid", "X", "--help"},
       ConsoleMode::Help,
       "",
       "X",
       nullptr,
       -1,
       nullptr,
       false,
       false},
  };
  // Each spelling of help is taken alone, with no backup directory, and still parses.
  for (const char* help : {"/?", "-?", "-h", "-H", "--HELP", "--Help"}) {
    const ParsedArguments parsed = ParseConsoleArguments({help});
    EXPECT_TRUE(parsed.ok) << help << ": " << parsed.error;
    EXPECT_EQ(parsed.arguments.mode, ConsoleMode::Help) << help;
  }
  for (const Accepted& c : cases) {
    const ParsedArguments parsed = ParseConsoleArguments(c.arguments);
    // ASSERT ends the test at the first case that fails to parse, since its fields would hold
    // nothing worth comparing.
    ASSERT_TRUE(parsed.ok) << c.what << ": " << parsed.error;
    const ConsoleArguments& a = parsed.arguments;
    EXPECT_EQ(a.mode, c.mode) << c.what;
    EXPECT_EQ(a.backupDir, c.backupDir) << c.what;
    // Whether an option was given is kept apart from its value, so the flag, not an empty value,
    // tells an option left out. The table's null maps to false and an empty value.
    EXPECT_EQ(a.sidGiven, c.sid != nullptr) << c.what;
    EXPECT_EQ(a.sid, c.sid ? c.sid : "") << c.what;
    EXPECT_EQ(a.connectGiven, c.connect != nullptr) << c.what;
    EXPECT_EQ(a.connect, c.connect ? c.connect : "") << c.what;
    EXPECT_EQ(a.releaseKind, c.releaseKind) << c.what;
    EXPECT_EQ(a.passwordFileGiven, c.passwordFile != nullptr) << c.what;
    EXPECT_EQ(a.passwordFile, c.passwordFile ? c.passwordFile : "") << c.what;
    EXPECT_EQ(a.yes, c.yes) << c.what;
    EXPECT_EQ(a.json, c.json) << c.what;
  }
}

// A command line that must be refused, with the exact one-line reason it must give.
struct Refused {
  const char* what;
  std::vector<std::string> arguments;
  const char* reason;
};

TEST(ConsoleArgumentsTest, BadArgumentsAreRefusedWithOneLine) {
  // Errors met while reading an argument are reported before the check for a missing --backup-dir:
  // --backup-dir --check reports the missing value, and -x alone reports the unknown option. A
  // following argument that starts with -- is never taken as a value, though one starting with a
  // single dash is. Duplicates count in any case of the name, unknown options are echoed as
  // written, and a line break in a value shows as ?. --password is refused whether its value
  // follows it or comes after =. A drive-relative, network or digit-drive directory fails the
  // drive-letter rule.
  const Refused cases[] = {
      {"nothing at all", {}, "--backup-dir DIR is required"},
      {"check without a directory", {"--check"}, "--backup-dir DIR is required"},
      {"value missing at the end", {"--backup-dir"}, "--backup-dir needs a value"},
      {"empty value", {"--backup-dir="}, "--backup-dir needs a value"},
      {"sid without value", {"--backup-dir", "C:\\B", "--sid"}, "--sid needs a value"},
      {"connect without value", {"--backup-dir", "C:\\B", "--connect"}, "--connect needs a value"},
      {"password file without value",
       {"--backup-dir", "C:\\B", "--password-file"},
       "--password-file needs a value"},
      {"release without value", {"--backup-dir", "C:\\B", "--release"}, "--release needs a value"},
      {"duplicate directory",
       {"--backup-dir", "C:\\A", "--backup-dir", "C:\\B"},
       "--backup-dir is given more than once"},
      {"duplicate sid",
       {"--backup-dir", "C:\\A", "--sid", "A", "--sid=B"},
       "--sid is given more than once"},
      {"duplicate connect",
       {"--backup-dir", "C:\\A", "--connect", "A", "--connect", "A"},
       "--connect is given more than once"},
      {"restore with a directory",
       {"--restore", "--backup-dir", "C:\\A"},
       "--restore takes no --backup-dir: it puts back what the run's record says"},
      {"restore and restart",
       {"--restore", "--restart-services"},
       "--restore and --restart-services exclude each other"},
      {"duplicate release",
       {"--backup-dir", "C:\\A", "--release", "9", "--release", "9"},
       "--release is given more than once"},
      {"duplicate password file",
       {"--backup-dir", "C:\\A", "--password-file", "a", "--password-file", "b"},
       "--password-file is given more than once"},
      {"duplicate flag",
       {"--backup-dir", "C:\\A", "--yes", "--yes"},
       "--yes is given more than once"},
      {"duplicate json",
       {"--backup-dir", "C:\\A", "--json", "--json"},
       "--json is given more than once"},
      {"flag with a value", {"--backup-dir", "C:\\A", "--json=1"}, "--json takes no value"},
      {"unknown option", {"--backup-dir", "C:\\A", "--verbose"}, "unknown option --verbose"},
      {"unknown short option", {"-x"}, "unknown option -x"},
      {"unknown option as written", {"--Verbose"}, "unknown option --Verbose"},
      {"unknown slash option", {"/x"}, "unknown option /x"},
      {"the next option is no value",
       {"--backup-dir", "C:\\A", "--sid", "--connect", "ORCL"},
       "--sid needs a value"},
      {"the next option is no directory",
       {"--backup-dir", "--check"},
       "--backup-dir needs a value"},
      {"in capitals twice",
       {"--backup-dir", "C:\\A", "--YES", "--yes"},
       "--yes is given more than once"},
      {"a stray word", {"--backup-dir", "C:\\A", "ORCL"}, "unexpected argument ORCL"},
      {"password on the command line",
       {"--backup-dir", "C:\\A", "--password", "secret"},
       "the password is never taken from the command line: use --password-file FILE or standard "
       "input"},
      {"password as value",
       {"--password=secret"},
       "the password is never taken from the command line: use --password-file FILE or standard "
       "input"},
      {"unknown release",
       {"--backup-dir", "C:\\A", "--release", "10"},
       "--release must be 8.0.4, 8.1 or 9, not 10"},
      {"release 8.1.7 is not a choice",
       {"--backup-dir", "C:\\A", "--release", "8.1.7"},
       "--release must be 8.0.4, 8.1 or 9, not 8.1.7"},
      {"relative directory",
       {"--backup-dir", "backup"},
       "--backup-dir must be a full path with a drive letter, such as D:\\BACKUP, not backup"},
      {"drive-relative directory",
       {"--backup-dir", "C:backup"},
       "--backup-dir must be a full path with a drive letter, such as D:\\BACKUP, not C:backup"},
      {"network path",
       {"--backup-dir", "\\\\server\\share"},
       "--backup-dir must be a full path with a drive letter, such as D:\\BACKUP, not "
       "\\\\server\\share"},
      {"not a drive letter",
       {"--backup-dir", "1:\\B"},
       "--backup-dir must be a full path with a drive letter, such as D:\\BACKUP, not 1:\\B"},
      {"a line break in a value stays on one line",
       {"--backup-dir", "C:\\A", "--release", "9\n1"},
       "--release must be 8.0.4, 8.1 or 9, not 9?1"},
      {"two modes",
       {"--backup-dir", "C:\\A", "--check", "--restart-services"},
       "--check and --restart-services exclude each other"},
      {"restart with a password file",
       {"--restart-services", "--password-file", "p"},
       "--restart-services needs no password: leave out --password-file"},
  };
  // Each reason is compared whole, so any change of wording shows up here.
  for (const Refused& c : cases) {
    const ParsedArguments parsed = ParseConsoleArguments(c.arguments);
    EXPECT_FALSE(parsed.ok) << c.what;
    EXPECT_EQ(parsed.error, c.reason) << c.what;
    // npos means the reason holds no line break, so it fits on a single line of the console's
    // error output.
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << c.what;
  }
}

// The usage text is searched rather than compared, so its layout may change as long as each option
// name appears.
TEST(ConsoleArgumentsTest, UsageNamesEveryOptionAndExitCode) {
  const std::string usage = ConsoleUsage();
  for (const char* option :
       {"--backup-dir", "--sid", "--connect", "--release", "--password-file", "--yes", "--check",
        "--restart-services", "--restore", "--json", "--help"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
  // Each exit code from 0 to 4 must stand at the start of a line, after two spaces and before two
  // more.
  for (const char* code : {"\n  0  ", "\n  1  ", "\n  2  ", "\n  3  ", "\n  4  "}) {
    EXPECT_NE(usage.find(code), std::string::npos) << code;
  }
}

}  // namespace
