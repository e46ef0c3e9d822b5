// keldprepc from start-up to its exit code and JSON summary, natively: a
// server the test describes (the fake database), an Oracle utility the test
// plays, and an 8.1.7 installation laid out under the temporary drive root.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/run_state.h"
#include "console/console_program.h"
#include "console/console_text.h"
#include "platform/fake/fake_console_input.h"
#include "platform/fake/fake_console_stop.h"
#include "platform/fake/fake_drive_space.h"
#include "platform/fake/fake_host.h"
#include "platform/fake/fake_processes.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_services.h"
#include "platform/fake/fixed_clock.h"
#include "platform/fake/program_folder.h"
#include "procedure/run_report.h"
#include "procedure/stop_request.h"
#include "procedure_model.h"
#include "support/temp_dir.h"

namespace testing_support {

namespace console_fs = std::filesystem;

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
      console_fs::create_directories(DriveC(folder));
    }
    WriteBytes(DriveC("oracle/ora81/network/ADMIN/tnsnames.ora"), kTnsNames);
    // What the run needs before it may change anything: the utility, and a
    // listener that reaches the instance while it is down.
    WriteBytes(DriveC("oracle/ora81/BIN/sqlplusw.exe"), "utility");
    WriteBytes(DriveC("oracle/ora81/network/ADMIN/listener.ora"), kListenerOra);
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
    platform::fake::ConsoleStop() = {};
    ClearStopRequest();

    ServeModel(model);
    platform::fake::ResetProcesses();
    // The played utility: the spool of the script's kind, and whatever the
    // test lets the script do to the server.
    platform::fake::Processes().onRun = [this](const platform::fake::ProcessCall& start) {
      const std::string kind = start.commandLine.find("soORCL.bat") != std::string::npos
                                   ? "restart batch"
                                   : ScriptKind(ReadBytes(DriveC("sORCL.sql")));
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
    platform::fake::ConsoleStop() = {};
    ClearStopRequest();
    unsetenv("KELDPREP_DRIVE_ROOT");
    ResetProgramState();
  }

  // What a test's arrangement may reach.
 public:
  console_fs::path DriveC(const std::string& name) const { return dir.Path() / "c" / name; }

  // A run on the backup directory C:\BACKUP with the summary, the password
  // piped in.
  int Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"--backup-dir", "C:\\BACKUP", "--json"});
    return RunAs(arguments, model.password + "\n");
  }

  // Exactly these arguments and this standard input.
  int RunAs(const std::vector<std::string>& arguments, const std::string& input) {
    console::StringIn in(input);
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

  ScopedTempDir dir;
  ServerModel model;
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

}  // namespace testing_support
