#include "scenario_layout.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

#include "host_path.h"
#include "instance.h"

namespace fs = std::filesystem;

namespace standin {

namespace {

// Whether the scenario's services file starts NAME.
bool ServiceRunsAtStart(const fs::path& scenarioDir, const std::string& name) {
  std::vector<std::string> lines;
  if (!ReadLines((scenarioDir / "services").string(), lines)) {
    return false;
  }
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string service;
    std::string state;
    in >> service >> state;
    if (EqualNoCase(service, name) && state == "running") {
      return true;
    }
  }
  return false;
}

StartStage StageOf(const std::string& what) {
  return what == "nomount" ? StartStage::Nomount
         : what == "mount" ? StartStage::Mount
                           : StartStage::Open;
}

// Copies the release's utilities into the home's BIN folder.
bool LayOutUtilities(const InstanceState& state, const std::string& utilitiesDir,
                     std::string& error) {
  if (utilitiesDir.empty() || state.HasFault("utility_missing")) {
    return true;
  }
  const fs::path bin = HostPath(state.oracleHome + "\\BIN");
  std::error_code ec;
  fs::create_directories(bin, ec);
  for (const std::string& utility : ReleaseUtilities(state.Generation())) {
    const std::string built = Lower(utility.substr(0, utility.size() - 4));
    fs::path source = fs::path(utilitiesDir) / built;
    if (!fs::exists(source)) {
      source += ".exe";
    }
    fs::copy_file(source, bin / utility, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      error = "copying " + source.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

bool LayOutInstance(const fs::path& scenarioDir, const fs::path& instanceFile,
                    const std::string& utilitiesDir, std::string& error) {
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
  if (!LayOutUtilities(state, utilitiesDir, error)) {
    return false;
  }
  // As after provisioning: the instance's service and the listener started.
  state.serviceRunning = true;
  state.listenerRunning = true;
  state.status = Status::Down;
  if (state.serviceStart != "none") {
    Startup(state, StageOf(state.serviceStart), false);
  }
  if (state.status == Status::Down && state.startServiceStart != "none" &&
      ServiceRunsAtStart(scenarioDir, "OracleStart" + state.sid)) {
    Startup(state, StageOf(state.startServiceStart), false);
  }
  return WriteNewState(state, error);
}

}  // namespace

std::vector<std::string> ReleaseUtilities(int generation) {
  if (generation < 81) {
    return {"PLUS80W.EXE", "SVRMGR30.EXE"};
  }
  if (generation < 90) {
    return {"SQLPLUSW.EXE", "SVRMGRL.EXE"};
  }
  return {"SQLPLUSW.EXE"};
}

bool LayOutScenario(const std::string& scenarioDir, const std::string& root, std::string& error) {
  return LayOutScenario(scenarioDir, root, "", error);
}

bool LayOutScenario(const std::string& scenarioDir, const std::string& root,
                    const std::string& utilitiesDir, std::string& error) {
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
  // "instance", and "instance.<SID>" for more instances of the server.
  std::vector<fs::path> instanceFiles;
  for (const auto& entry : fs::directory_iterator(scenarioDir, ec)) {
    std::string name = entry.path().filename().string();
    if (name == "instance" || name.rfind("instance.", 0) == 0) {
      instanceFiles.push_back(entry.path());
    }
  }
  std::sort(instanceFiles.begin(), instanceFiles.end());
  for (const fs::path& file : instanceFiles) {
    if (!LayOutInstance(scenarioDir, file, utilitiesDir, error)) {
      return false;
    }
  }
  return true;
}

}  // namespace standin
