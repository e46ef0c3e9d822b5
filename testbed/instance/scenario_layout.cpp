#include "scenario_layout.h"

#include <filesystem>
#include <vector>

#include "host_path.h"
#include "instance.h"

namespace fs = std::filesystem;

namespace standin {

bool LayOutScenario(const std::string& scenarioDir, const std::string& root, std::string& error) {
  std::error_code ec;
  fs::create_directories(fs::path(root) / "c", ec);
  fs::path driveC = fs::path(scenarioDir) / "drive_c";
  if (fs::is_directory(driveC)) {
    fs::copy(driveC, fs::path(root) / "c",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
      error = "copying " + driveC.string() + ": " + ec.message();
      return false;
    }
  }
  SetDriveRoot(root);
  fs::path instanceFile = fs::path(scenarioDir) / "instance";
  if (!fs::exists(instanceFile)) {
    return true;
  }
  std::vector<std::string> lines;
  InstanceState state;
  if (!ReadLines(instanceFile.string(), lines) || !ParseState(lines, state, error)) {
    error = instanceFile.string() + ": " + error;
    return false;
  }
  if (state.oracleHome.empty()) {
    error = instanceFile.string() + ": no home";
    return false;
  }
  state.serviceRunning = true;
  state.status = Status::Down;
  if (state.serviceStart != "none") {
    StartStage stage = state.serviceStart == "nomount" ? StartStage::Nomount
                       : state.serviceStart == "mount" ? StartStage::Mount
                                                       : StartStage::Open;
    Startup(state, stage, false);
  }
  return WriteNewState(state, error);
}

}  // namespace standin
