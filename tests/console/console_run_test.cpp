// keldprepc from start-up to its exit code and JSON summary, natively: a
// server the test describes (the fake database), an Oracle utility the test
// plays, and an 8.1.7 installation laid out under the temporary drive root.
// Only a server proven ready exits 0; a check that finds work exits 3; a
// setting the run never looked at is null in the summary.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/run_state.h"
#include "console/console_program.h"
#include "console/console_text.h"
#include "platform/fake/fake_console_input.h"
#include "platform/fake/fake_drive_space.h"
#include "platform/fake/fake_host.h"
#include "platform/fake/fake_processes.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_services.h"
#include "platform/fake/fixed_clock.h"
#include "platform/fake/program_folder.h"
#include "procedure/run_report.h"
#include "procedure_model.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

constexpr char kTnsNames[] =
    "ORCL =\r\n"
    "  (DESCRIPTION =\r\n"
    "    (ADDRESS_LIST =\r\n"
    "      (ADDRESS = (PROTOCOL = TCP)(HOST = myhost)(PORT = 1521))\r\n"
    "    )\r\n"
    "    (CONNECT_DATA =\r\n"
    "      (SERVICE_NAME = ORCL)\r\n"
    "    )\r\n"
    "  )\r\n";
constexpr char kInitFile[] =
    "db_name = ORCL\r\n"
    "control_files = (\"C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL\")\r\n"
    "# log_archive_start = true\r\n";

class ConsoleRunTest : public ::testing::Test {
 protected:
  ConsoleRunTest() {
    ResetProgramState();
    platform::fake::SetLocalTime({2003, 3, 31, 9, 5, 7});
    setenv("KELDPREP_DRIVE_ROOT", dir.Path().c_str(), 1);
    platform::fake::SetExecutableDirectory("C:\\KELDPREP");
    for (const char* folder : {"KELDPREP", "BACKUP", "oracle/ora81/DATABASE", "oracle/ora81/BIN",
                               "oracle/ora81/network/ADMIN", "oracle/oradata/ORCL"}) {
      fs::create_directories(DriveC(folder));
    }
    WriteBytes(DriveC("oracle/ora81/network/ADMIN/tnsnames.ora"), kTnsNames);
    // What the run needs before it may change anything: the utility, and a
    // listener that reaches the instance while it is down.
    WriteBytes(DriveC("oracle/ora81/BIN/sqlplusw.exe"), "utility");
    WriteBytes(DriveC("oracle/ora81/network/ADMIN/listener.ora"), testing_support::kListenerOra);
    WriteBytes(DriveC("oracle/ora81/DATABASE/initORCL.ora"), kInitFile);
    WriteBytes(DriveC("oracle/oradata/ORCL/CONTROL01.CTL"), "control file");

    platform::fake::ClearRegistry();
    platform::fake::SetRegistryString("SOFTWARE\\ORACLE", "ORACLE_HOME", "C:\\oracle\\ora81");
    platform::fake::SetRegistryString("SOFTWARE\\ORACLE\\HOME0", "NLS_LANG",
                                      "AMERICAN_AMERICA.CL8MSWIN1251");
    platform::fake::Services() = {};
    platform::fake::Services().running = {"OracleServiceORCL", "OracleOraHome81TNSListener"};
    platform::fake::HostIdentity() = {};
    platform::fake::ResetDrives();
    platform::fake::SetDriveFreeBytes(3, 1LL << 40);
    platform::fake::Console() = {};

    testing_support::ServeModel(model);
    platform::fake::ResetProcesses();
    // The played utility: the spool of the script's kind, and whatever the
    // test lets the script do to the server.
    platform::fake::Processes().onRun = [this](const platform::fake::ProcessCall&) {
      const std::string kind = testing_support::ScriptKind(ReadBytes(DriveC("sORCL.sql")));
      scripts.push_back(kind);
      if (onScript) {
        onScript(kind);
      }
      WriteBytes(dir.Path() / "svrORCL.log", spools[kind]);
      return true;
    };
  }
  ~ConsoleRunTest() override {
    platform::fake::ResetProcesses();
    platform::fake::ResetDatabase();
    platform::fake::ResetDrives();
    platform::fake::ClearRegistry();
    platform::fake::Services() = {};
    platform::fake::HostIdentity() = {};
    platform::fake::Console() = {};
    unsetenv("KELDPREP_DRIVE_ROOT");
    ResetProgramState();
  }

  fs::path DriveC(const std::string& name) const { return dir.Path() / "c" / name; }

  int Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"--backup-dir", "C:\\BACKUP", "--json"});
    console::StringIn in(model.password + "\n");
    return RunConsoleProgram(arguments, in, out, err);
  }

  // The summary: the last line of standard output.
  std::string Summary() const {
    const std::string& printed = out.Text();
    if (printed.size() < 2) {
      return "";
    }
    const std::size_t start = printed.rfind('\n', printed.size() - 2);
    return printed.substr(start == std::string::npos ? 0 : start + 1);
  }

  // The summary's entry for one setting: its object in "settings".
  std::string SettingEntry(Setting setting) const {
    const std::string summary = Summary();
    const std::size_t from =
        summary.find(std::string("{\"name\":\"") + SettingName(setting) + "\"");
    if (from == std::string::npos) {
      return std::string("<no entry for ") + SettingName(setting) + ">";
    }
    std::size_t end = summary.find(",{\"name\":", from);
    if (end == std::string::npos) {
      end = summary.find("],\"files\":", from);
    }
    return summary.substr(from, end == std::string::npos ? std::string::npos : end - from);
  }

  bool Printed(const std::string& line) const {
    return out.Text().find(line + "\n") != std::string::npos;
  }

  testing_support::ScopedTempDir dir;
  testing_support::ServerModel model;
  // The restart that puts archive settings in force, confirmed as the
  // utility confirms it.
  std::map<std::string, std::string> spools = {
      {"shutdown immediate", "ORACLE instance shut down.\r\n"},
      {"startup open", "Database mounted.\r\nDatabase opened.\r\n"}};
  std::function<void(const std::string& kind)> onScript;
  std::vector<std::string> scripts;
  console::StringOut out;
  console::StringOut err;
};

TEST_F(ConsoleRunTest, CheckThatFindsWorkExitsThreeAndChangesNothing) {
  model.archiver = "STOPPED";
  EXPECT_EQ(Run({"--check"}), 3) << out.Text() << err.Text();
  EXPECT_NE(Summary().find("\"outcome\":\"needs preparing\",\"exitCode\":3,\"mode\":\"check\""),
            std::string::npos)
      << Summary();
  const std::string automatic = SettingEntry(Setting::AutoArchive);
  EXPECT_NE(automatic.find("\"before\":{\"inOrder\":false,\"found\":\"off\"}"), std::string::npos)
      << automatic;
  EXPECT_EQ(automatic.find("\"action\":\"none\""), std::string::npos) << automatic;
  EXPECT_NE(SettingEntry(Setting::ArchiveLogMode).find("\"before\":{\"inOrder\":true"),
            std::string::npos);
  // Looked at only: no utility, no KELDAR.INI, the parameter file as it was.
  EXPECT_TRUE(scripts.empty());
  EXPECT_FALSE(fs::exists(dir.Path() / "keldar.ini"));
  EXPECT_EQ(ReadBytes(DriveC("oracle/ora81/DATABASE/initORCL.ora")), kInitFile);
}

TEST_F(ConsoleRunTest, CheckOfAPreparedServerExitsZero) {
  EXPECT_EQ(Run({"--check"}), 0) << out.Text() << err.Text();
  EXPECT_NE(Summary().find("\"outcome\":\"in order\",\"exitCode\":0"), std::string::npos)
      << Summary();
}

// A run that edits the archive settings and restarts the instance, on a
// server that takes the edits or one that does not.
struct ChangedServer {
  const char* name;
  bool serverTakesTheEdits;
  int exitCode;
  const char* outcome;
};

void PrintTo(const ChangedServer& c, std::ostream* out) {
  *out << c.name;
}

class ConsoleChangedServerTest : public ConsoleRunTest,
                                 public ::testing::WithParamInterface<ChangedServer> {};

TEST_P(ConsoleChangedServerTest, OnlyAServerProvenReadyExitsZero) {
  model.archiver = "STOPPED";
  model.destinations = {{"LOG_ARCHIVE_DEST", ""},
                        {"LOG_ARCHIVE_DEST_1", "LOCATION=C:\\oracle\\oradata\\ORCL\\archive"}};
  onScript = [this](const std::string& kind) {
    if (kind == "startup open" && GetParam().serverTakesTheEdits) {
      model.archiver = "STARTED";
      model.destinations[1].second = "LOCATION=C:\\BACKUP\\ArchLog";
    }
  };
  EXPECT_EQ(Run({}), GetParam().exitCode) << out.Text() << err.Text();
  // The server was changed either way: the parameter file, a restart.
  EXPECT_EQ(scripts, (std::vector<std::string>{"shutdown immediate", "startup open"}));
  EXPECT_NE(ReadBytes(DriveC("oracle/ora81/DATABASE/initORCL.ora")), kInitFile);
  EXPECT_NE(Summary().find(std::string("{\"outcome\":\"") + GetParam().outcome + "\""),
            std::string::npos)
      << Summary();
  const std::string destination = SettingEntry(Setting::ArchiveDestination);
  EXPECT_NE(destination.find("\"before\":{\"inOrder\":false"), std::string::npos) << destination;
  EXPECT_NE(destination.find(std::string("\"after\":{\"inOrder\":") +
                             (GetParam().serverTakesTheEdits ? "true" : "false")),
            std::string::npos)
      << destination;
  EXPECT_EQ(err.Text().find("ERROR! Still not set up after preparing: an archive destination in "
                            "the backup directory\n") != std::string::npos,
            !GetParam().serverTakesTheEdits)
      << err.Text();
}

INSTANTIATE_TEST_SUITE_P(Servers, ConsoleChangedServerTest,
                         ::testing::Values(ChangedServer{"DestinationStillOutside", false, 4,
                                                         "incomplete"},
                                           ChangedServer{"EditsInForce", true, 0, "ready"}),
                         [](const ::testing::TestParamInfo<ChangedServer>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ConsoleRunTest, SettingsTheRunNeverLookedAtAreNull) {
  // The run stops at the control file query: NLS_LANG and the character set
  // were looked at, nothing after them.
  model.empty.insert("select value from sys.v_$parameter");
  EXPECT_EQ(Run({}), 1);
  EXPECT_TRUE(Printed("  Control files incorrect query ")) << out.Text();
  EXPECT_NE(Summary().find("\"outcome\":\"stopped\",\"exitCode\":1"), std::string::npos)
      << Summary();
  for (Setting setting : {Setting::NlsLang, Setting::CharacterSet}) {
    const std::string entry = SettingEntry(setting);
    EXPECT_NE(entry.find("\"before\":{\"inOrder\":true,"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\"after\":null,\"action\":\"none\"}"), std::string::npos) << entry;
  }
  for (Setting setting : {Setting::ControlFile, Setting::RedoLogs, Setting::ArchiveLogMode,
                          Setting::AutoArchive, Setting::ArchiveDestination, Setting::FreeSpace}) {
    EXPECT_EQ(SettingEntry(setting), std::string("{\"name\":\"") + SettingName(setting) +
                                         "\",\"before\":null,\"after\":null,\"action\":null}");
  }
}

}  // namespace
