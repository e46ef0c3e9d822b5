// The stand-in service's own work. OracleService<SID> stands for the instance's
// process: starting it starts the instance as far as the instance's state says
// (service_start), stopping it takes the instance down as an abort would and
// ends every session. OracleStart<SID> (8.0) starts the database of a running
// instance process as oraclestart_start says. A *TNSListener* service lets
// logons through an alias reach every instance of the home while it runs. The
// Oracle home is the one the registry names (HKLM\SOFTWARE\ORACLE ORACLE_HOME);
// without an instance state there (a scenario without one) the service only runs.
#include "service_body.h"

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host_path.h"
#include "instance.h"

namespace standin {

namespace {

const char kInstancePrefix[] = "OracleService";
const char kStartPrefix[] = "OracleStart";

std::string RegistryOracleHome() {
  for (const char* key : {"SOFTWARE\\ORACLE", "SOFTWARE\\ORACLE\\HOME0"}) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) {
      continue;
    }
    DWORD type = 0;
    DWORD bytes = 0;
    std::string value;
    if (RegQueryValueExA(handle, "ORACLE_HOME", nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
        type == REG_SZ && bytes > 0) {
      value.resize(bytes);
      if (RegQueryValueExA(handle, "ORACLE_HOME", nullptr, &type,
                           reinterpret_cast<BYTE*>(value.data()), &bytes) != ERROR_SUCCESS) {
        value.clear();
      }
      value.resize(value.find('\0') == std::string::npos ? value.size() : value.find('\0'));
    }
    RegCloseKey(handle);
    if (!value.empty()) {
      return value;
    }
  }
  return "";
}

// The SID when this service is PREFIX<SID>, else "".
std::string SidAfter(const std::string& serviceName, const std::string& prefix) {
  if (serviceName.rfind(prefix, 0) != 0) {
    return "";
  }
  return serviceName.substr(prefix.size());
}

bool IsListener(const std::string& serviceName) {
  return serviceName.find("TNSListener") != std::string::npos;
}

// The SIDs of the home's instances (their state files).
std::vector<std::string> SidsOfHome(const std::string& home) {
  std::vector<std::string> sids;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(home + "\\DATABASE", ec)) {
    std::string name = entry.path().filename().string();
    if (name.size() > 14 && Lower(name).rfind("standin_", 0) == 0 &&
        Lower(name).substr(name.size() - 6) == ".state") {
      sids.push_back(name.substr(8, name.size() - 14));
    }
  }
  return sids;
}

void SetListener(const std::string& home, bool running) {
  for (const std::string& sid : SidsOfHome(home)) {
    std::string error;
    WithState(
        home, sid,
        [running](InstanceState& state) {
          state.listenerRunning = running;
          return true;
        },
        error);
  }
}

StartStage StageOf(const std::string& what) {
  return what == "nomount" ? StartStage::Nomount
         : what == "mount" ? StartStage::Mount
                           : StartStage::Open;
}

}  // namespace

bool ServiceBody::Start() {
  std::string home = RegistryOracleHome();
  if (home.empty()) {
    return true;
  }
  if (IsListener(serviceName_)) {
    SetListener(home, true);
    return true;
  }
  std::string sid = SidAfter(serviceName_, kInstancePrefix);
  bool starter = sid.empty();
  if (starter) {
    sid = SidAfter(serviceName_, kStartPrefix);
  }
  if (sid.empty() || !StateExists(home, sid)) {
    return true;
  }
  std::string error;
  WithState(
      home, sid,
      [starter](InstanceState& state) {
        // OracleStart<SID> (8.0) starts the database of an instance process
        // that is already running; it can do nothing without one.
        if (!starter) {
          state.serviceRunning = true;
        }
        const std::string& what = starter ? state.startServiceStart : state.serviceStart;
        if (state.serviceRunning && state.status == Status::Down && what != "none") {
          // A failed startup (say ORA-00205) leaves the service running, as
          // the real one does: the reason is in the alert log.
          Startup(state, StageOf(what), false);
        }
        return true;
      },
      error);
  return true;
}

void ServiceBody::Stop() {
  std::string home = RegistryOracleHome();
  if (home.empty()) {
    return;
  }
  if (IsListener(serviceName_)) {
    SetListener(home, false);
    return;
  }
  // Stopping OracleStart<SID> leaves the database as it is.
  std::string sid = SidAfter(serviceName_, kInstancePrefix);
  if (sid.empty() || !StateExists(home, sid)) {
    return;
  }
  std::string error;
  WithState(
      home, sid,
      [](InstanceState& state) {
        if (state.status != Status::Down) {
          Shutdown(state, "abort");
        }
        // The instance's process is gone, and every session with it.
        state.sessions.clear();
        state.faults.erase("other_session");
        state.serviceRunning = false;
        return true;
      },
      error);
}

}  // namespace standin
