// Scripts under Wine on a provisioned stand-in server: the main window on
// instance ORCL in a temporary current directory, the run settings the
// preparation procedure makes for the release, and the instance's state read
// back from the stand-in.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "app/run_state.h"
#include "host_path.h"
#include "instance.h"
#include "support/form_fixture.h"
#include "support/temp_dir.h"

// GCC 12 at -O3 warns of overlapping copies inside std::string assignments
// it has inlined (its bug 105329); the assignments below are plain.
#pragma GCC diagnostic ignored "-Wrestrict"

namespace testing_support {

class WineScriptFixture : public FormFixture {
 protected:
  void UseServer(const std::string& home, int release) {
    LogFileName = "ou310303.log";
    form.InstanceSid = "ORCL";
    form.ComboBox1.SetText("ORCL");
    OracleHome = home;
    ConnectString = "ORCL";
    ConnectPassword = "change_on_install";
    ReleaseKind = release;
    if (release == kRelease804) {
      // The batch file of the preparation procedure: ORACLE_SID, then svrmgr30.
      ConnectUser = "internal";
      ToolCommand = "c:\\svrORCL.bat ";
      CommandString = ToolCommand;
      ScriptArgument = "0";
      std::string batch = "SET %ORACLE_SID=ORCL\r\n";
      batch.append(home).append("\\BIN\\svrmgr30.exe @c:\\sORCL.sql");
      WriteFile("c:\\svrORCL.bat", batch);
    } else {
      ConnectUser = "SYS";
      ToolCommand = home + "\\BIN\\sqlplusw.exe";
      CommandString =
          ToolCommand + " \"sys/" + ConnectPassword + "@" + ConnectString + " as sysdba\"";
      ScriptArgument = " @c:\\sORCL.sql";
    }
  }

  standin::InstanceState State() const {
    standin::InstanceState state;
    std::string error;
    EXPECT_TRUE(standin::ReadState(OracleHome, "ORCL", state, error)) << error;
    return state;
  }

  void ChangeState(const std::function<void(standin::InstanceState&)>& change) {
    std::string error;
    ASSERT_TRUE(standin::WithState(
        OracleHome, "ORCL",
        [&](standin::InstanceState& state) {
          change(state);
          return true;
        },
        error))
        << error;
  }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(standin::WriteWhole(path, bytes)) << path;
  }
  static std::string ReadFile(const std::string& path) {
    std::string content;
    standin::ReadWhole(path, content);
    return content;
  }
  static bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  std::vector<std::string> Entries() const {
    return std::vector<std::string>(form.Memo1.Lines().begin() + 1, form.Memo1.Lines().end());
  }
  bool Journalled(const std::string& line) const {
    for (const std::string& entry : Entries()) {
      if (entry == line) {
        return true;
      }
    }
    return false;
  }
  std::string LogFile() const { return ReadBytes(dir.Path() / "ou310303.log"); }
};

}  // namespace testing_support
