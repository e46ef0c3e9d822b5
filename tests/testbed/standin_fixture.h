// A shipped stand-in scenario laid out under a fresh temporary root, which is
// also the current directory (drive C: is root/c).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host_path.h"
#include "instance.h"
#include "scenario_layout.h"
#include "support/temp_dir.h"

namespace standin_testing {

inline std::string ScenarioDir(const std::string& name) {
  return std::string(STANDIN_SCENARIOS_DIR) + "/" + name;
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
