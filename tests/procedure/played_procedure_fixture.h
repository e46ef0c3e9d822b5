// "Begin" over a server the test describes (the fake database) and an Oracle
// utility the test plays: each script gets the spool the test gives for its
// kind, may change the server, and "create pfile" writes the file it names.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/fake/fake_processes.h"
#include "platform/fake/scripted_view.h"
#include "procedure_fixture.h"
#include "procedure_model.h"

namespace testing_support {

namespace fs = std::filesystem;

inline constexpr char kInit81[] =
    "# Parameter file of ORCL\n"
    "db_name = ORCL\n"
    "control_files = (\"C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL\")\n"
    "# log_archive_start = true\n";
inline constexpr char kPfile9[] =
    "*.control_files='C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL'\n"
    "*.db_name='ORCL'\n";
inline const std::string kRestore =
    "[1]   You MUST restore basic parameters and restart Oracle Services";
inline const std::string kLastLine = "  You can try to run KELDAR.EXE!";

class PlayedProcedureFixture
    : public testing_support::ProcedureFixtureOf<testing_support::FakeUtilityFixture> {
 protected:
  PlayedProcedureFixture() {
    OracleHome = "C:\\oracle\\ora81";
    fs::create_directories(DriveC("oracle/ora81/DATABASE"));
    fs::create_directories(DriveC("oracle/ora92/DATABASE"));
    fs::create_directories(DriveC("orant/DATABASE"));
    fs::create_directories(DriveC("oracle/oradata/ORCL"));
    WriteBytes(DriveC("oracle/ora81/DATABASE/initORCL.ora"), kInit81);
    WriteBytes(DriveC("orant/DATABASE/initORCL.ora"), kInit81);
    WriteBytes(DriveC("oracle/ora92/DATABASE/initORCL.ora"),
               "SPFILE='C:\\oracle\\ora92\\database\\spfileORCL.ora'\n");
    WriteBytes(DriveC("oracle/oradata/ORCL/CONTROL01.CTL"), "control file");
    // What each home's installation has: its utilities, and a listener that
    // knows ORCL by a static entry.
    for (const char* home : {"oracle/ora81", "oracle/ora92", "orant"}) {
      fs::create_directories(DriveC(std::string(home) + "/BIN"));
      WriteBytes(DriveC(std::string(home) + "/BIN/sqlplusw.exe"), "utility");
      WriteBytes(DriveC(std::string(home) + "/BIN/svrmgr30.exe"), "utility");
      for (const char* net : {"/NETWORK/ADMIN", "/NET80/ADMIN"}) {
        fs::create_directories(DriveC(std::string(home) + net));
        WriteBytes(DriveC(std::string(home) + net + "/listener.ora"), kListenerOra);
      }
    }
    this->ChooseRelease(kRelease81);
    testing_support::ServeModel(model);
    spools = {{"create pfile", "File created.\r\n"},
              {"create spfile", "File created.\r\n"},
              {"shutdown transactional", "ORACLE instance shut down.\r\n"},
              {"shutdown immediate", "ORACLE instance shut down.\r\n"},
              {"startup restrict", "Database altered.\r\n"},
              {"startup mount", "Database mounted.\r\nDatabase opened.\r\n"},
              {"startup open", "Database mounted.\r\nDatabase opened.\r\n"},
              {"CHARACTER SET", "Database altered.\r\n"}};
    platform::fake::Processes().onStart = [this](const platform::fake::ProcessCall&) {
      const std::string kind = ScriptKind(ReadBytes(DriveC("sORCL.sql")));
      ++starts;
      return notStarted.count(kind) == 0 && starts != failStart;
    };
    platform::fake::Processes().onRun = [this](const platform::fake::ProcessCall&) {
      const std::string script = ReadBytes(DriveC("sORCL.sql"));
      const std::string kind = ScriptKind(script);
      kinds.push_back(kind);
      // The file is there only when the server says it created it.
      if (kind == "create pfile" && spools[kind].find("File created.") != std::string::npos) {
        const std::size_t from = script.find('\'') + 1;
        const std::string path = script.substr(from, script.find('\'', from) - from);
        if (path == "c:\\pfile.ora") {
          WriteBytes(DriveC("pfile.ora"), pfileText);
        } else if (path == "C:\\KELDPREP\\pfileORCL.ora") {
          WriteBytes(DriveC("KELDPREP/pfileORCL.ora"), pfileText);
        }
      }
      if (onScript) {
        onScript(kind);
      }
      WriteBytes(Here("svrORCL.log"), spools[kind]);
      return true;
    };
  }

  // The server as a 9.2 one starting from its server parameter file.
  void Use92() {
    OracleHome = "C:\\oracle\\ora92";
    model.banner = "Oracle9i Enterprise Edition Release 9.2.0.1.0 - Production";
  }

  void Run() {
    // The operator's answers are the test's, given before the run.
    const std::vector<bool> answers = platform::fake::View().questionAnswers;
    this->ClearJournal();
    platform::fake::View().questionAnswers = answers;
    form.Button2Click();
  }

  std::vector<std::string> Journal() const { return MarkedEntries(); }

  bool Finished() const {
    const auto lines = Entries();
    return !lines.empty() && lines.back() == kLastLine;
  }

  ServerModel model;
  std::map<std::string, std::string> spools;
  std::set<std::string> notStarted;
  std::function<void(const std::string& kind)> onScript;
  std::string pfileText = kPfile9;
  std::vector<std::string> kinds;
  int starts = 0;
  int failStart = 0;
};

}  // namespace testing_support
