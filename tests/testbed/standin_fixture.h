// A shipped stand-in scenario laid out under a fresh temporary root, which is
// also the current directory (drive C: is root/c).
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "host_path.h"
#include "instance.h"
#include "scenario_layout.h"
#include "support/temp_dir.h"
#include "utility.h"

namespace standin_testing {

// The Oracle homes of the shipped scenarios, one per release, and the logon
// the product's scripts give the utility.
inline constexpr char kHome92[] = "C:\\oracle\\ora92";
inline constexpr char kHome81[] = "C:\\oracle\\ora81";
inline constexpr char kHome80[] = "C:\\orant";
inline constexpr char kSysdba[] = "sys/change_on_install@ORCL as sysdba";

inline std::string ScenarioDir(const std::string& name) {
  return std::string(STANDIN_SCENARIOS_DIR) + "/" + name;
}

// Lines as a Windows utility writes them, each ending in CR LF.
inline std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out += line + "\r\n";
  }
  return out;
}

// Writes script to C:\sORCL.sql as the product does and runs the utility on it
// in this process (logon on its command line, "" for none); what the utility
// shows in its window goes to console when given.
inline void RunUtilityScript(standin::Flavor flavor, const std::string& home,
                             const std::string& logon, const std::vector<std::string>& script,
                             std::string* console = nullptr) {
  EXPECT_TRUE(standin::WriteWhole("C:\\sORCL.sql", CrLfLines(script)));
  std::ostringstream window;
  std::vector<std::string> arguments;
  if (!logon.empty()) {
    arguments.push_back(logon);
  }
  arguments.push_back("@c:\\sORCL.sql");
  standin::UtilityMain(flavor, home, arguments, window);
  if (console != nullptr) {
    *console = window.str();
  }
}

// The product's way of running a body of commands: spool off, Server
// Manager's connect line (8.0), the spool, the body, exit. Returns the spool's
// bytes.
inline std::string SpoolOf(standin::Flavor flavor, const std::string& home,
                           const std::vector<std::string>& body) {
  std::vector<std::string> script = {"spool off;"};
  if (flavor == standin::Flavor::ServerManager) {
    script.push_back("connect internal/change_on_install@ORCL;");
  }
  script.push_back("spool svrORCL.log;");
  script.insert(script.end(), body.begin(), body.end());
  script.push_back("exit;");
  RunUtilityScript(flavor, home, flavor == standin::Flavor::SqlPlus ? kSysdba : "", script);
  return testing_support::ReadBytes("svrORCL.log");
}

// Whether a forked child is still running, without reaping it.
inline bool StillRunning(pid_t child) {
  siginfo_t info = {};
  return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0;
}

// Reaps a forked child, which must have ended by itself.
inline void Finish(pid_t child) {
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
}

class StandinFixture {
 public:
  explicit StandinFixture(const std::string& scenario) {
    std::string error;
    laidOut_ = standin::LayOutScenario(ScenarioDir(scenario), dir_.Path().string(), error);
    EXPECT_TRUE(laidOut_) << error;
  }
  ~StandinFixture() { standin::SetDriveRoot(""); }

  std::string Root() const { return dir_.Path().string(); }
  standin::InstanceState State(const std::string& home) const {
    standin::InstanceState state;
    std::string error;
    EXPECT_TRUE(standin::ReadState(home, "ORCL", state, error)) << error;
    return state;
  }
  void Change(const std::string& home, const std::function<void(standin::InstanceState&)>& f) {
    std::string error;
    ASSERT_TRUE(standin::WithState(
        home, "ORCL",
        [&f](standin::InstanceState& s) {
          f(s);
          return true;
        },
        error))
        << error;
  }

 private:
  testing_support::ScopedTempDir dir_;
  bool laidOut_ = false;
};

}  // namespace standin_testing
