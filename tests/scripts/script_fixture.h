// A main window on instance ORCL inside a temporary directory that stands for
// drive C: as well (KELDPREP_DRIVE_ROOT), the utility run settings of a 9.x
// server, and the fake process starts with no program behind them yet.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/run_state.h"
#include "platform/fake/fake_processes.h"
#include "platform/fake/program_folder.h"
#include "support/form_fixture.h"
#include "support/temp_dir.h"

namespace testing_support {

using Lines = std::vector<std::string>;

class ScriptFixture : public FormFixture {
 protected:
  ScriptFixture() {
    setenv("KELDPREP_DRIVE_ROOT", dir.Path().c_str(), 1);
    std::filesystem::create_directories(dir.Path() / "c");
    platform::fake::SetExecutableDirectory((dir.Path() / "program").string());
    std::filesystem::create_directories(dir.Path() / "program");
    LogFileName = "ou310303.log";
    form.InstanceSid = "ORCL";
    form.ComboBox1.SetText("ORCL");
    OracleHome = "C:\\oracle\\ora92";
    ConnectString = "ORCL";
    ConnectPassword = "secret";
    UseRelease(kRelease9);
  }
  ~ScriptFixture() override { unsetenv("KELDPREP_DRIVE_ROOT"); }

  // The run settings the preparation procedure makes for the release.
  void UseRelease(int kind) {
    ReleaseKind = kind;
    if (kind == kRelease804) {
      ConnectUser = "internal";
      ToolCommand = "c:\\svrORCL.bat ";
      CommandString = "c:\\svrORCL.bat ";
      ScriptArgument = "0";
    } else {
      ConnectUser = "SYS";
      ToolCommand = OracleHome + "\\BIN\\sqlplusw.exe";
      CommandString = ToolCommand + " \"sys/" + ConnectPassword + "@" + ConnectString +
                      " as sysdba\"";
      ScriptArgument = " @c:\\sORCL.sql";
    }
  }

  // A file on drive C: ("sORCL.sql" is C:\sORCL.sql).
  std::filesystem::path DriveC(const std::string& name) const { return dir.Path() / "c" / name; }
  std::filesystem::path Here(const std::string& name) const { return dir.Path() / name; }

  // Journal view lines after the one it starts with.
  Lines Entries() const {
    return Lines(form.Memo1.Lines().begin() + 1, form.Memo1.Lines().end());
  }

  void ClearJournal() {
    form.Memo1.SetLines({""});
    platform::fake::ResetView();
  }

};

// The same with the fake process starts: the test plays the utility.
class FakeUtilityFixture : public ScriptFixture {
 protected:
  FakeUtilityFixture() { platform::fake::ResetProcesses(); }
  ~FakeUtilityFixture() override { platform::fake::ResetProcesses(); }

  // Each started utility writes the next of these spools (CR LF on disk) into
  // the current directory and notes the script it was given; a start past the
  // end writes nothing.
  void PlayUtility(std::vector<std::string> spools) {
    spools_ = std::move(spools);
    run_ = 0;
    platform::fake::Processes().onRun = [this](const platform::fake::ProcessCall& start) {
      scriptsSeen.push_back(ReadBytes(DriveC("sORCL.sql")));
      commandsSeen.push_back(start.commandLine);
      if (run_ < spools_.size()) {
        WriteBytes(Here("svrORCL.log"), spools_[run_]);
      }
      ++run_;
      return true;
    };
  }

  std::vector<std::string> scriptsSeen;
  std::vector<std::string> commandsSeen;

 private:
  std::vector<std::string> spools_;
  std::size_t run_ = 0;
};

}  // namespace testing_support
