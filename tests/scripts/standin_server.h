// A shipped stand-in server laid out on the temporary drive of a script
// fixture, for native tests that run the real stand-in utilities and client
// library: the scenario's files and instance, the utilities of its release and
// oci.so in its Oracle home's BIN, and the environment the stand-in reads its
// home from.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "scenario_layout.h"

namespace testing_support {

struct StandinServer {
  std::string scenario;     // a folder of testbed/scenarios
  std::string windowsHome;  // "C:\oracle\ora92"
  std::string homeFolder;   // the same under the drive root: "oracle/ora92"
};

// Lays the server out under root (drive C: is root/c), with the utilities its
// release's installation has (STANDIN_UTILITIES_DIR holds the built ones), and
// copies the client library into its BIN folder.
inline void LayOutStandinServer(const StandinServer& server, const std::filesystem::path& root,
                                const std::string& clientLibrary) {
  std::string error;
  ASSERT_TRUE(standin::LayOutScenario(std::string(STANDIN_SCENARIOS_DIR) + "/" + server.scenario,
                                      root.string(), STANDIN_UTILITIES_DIR, error))
      << error;
  setenv("STANDIN_DRIVE_ROOT", root.c_str(), 1);
  setenv("STANDIN_ORACLE_HOME", server.windowsHome.c_str(), 1);
  setenv("KELDPREP_STANDIN_ORACLE_HOME", server.windowsHome.c_str(), 1);
  const std::filesystem::path bin = root / "c" / server.homeFolder / "BIN";
  std::filesystem::create_directories(bin);
  std::filesystem::copy_file(clientLibrary, bin / "oci.so");
}

inline void ForgetStandinServer() {
  for (const char* name :
       {"STANDIN_DRIVE_ROOT", "STANDIN_ORACLE_HOME", "KELDPREP_STANDIN_ORACLE_HOME"}) {
    unsetenv(name);
  }
}

}  // namespace testing_support
