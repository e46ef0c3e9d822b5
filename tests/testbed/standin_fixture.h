// A shipped stand-in scenario laid out under a fresh temporary root, which is
// also the current directory (drive C: is root/c).
#pragma once

#include <gtest/gtest.h>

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
