// The stand-in service's own work. OracleService<SID> stands for the instance's
// process: starting it starts the instance as far as the instance's state says
// (service_start), stopping it takes the instance down as an abort would. The
// Oracle home is the one the registry names (HKLM\SOFTWARE\ORACLE ORACLE_HOME);
// without an instance state there (a scenario without one) the service only runs.
#include "service_body.h"

#include <windows.h>

#include <string>

#include "instance.h"

namespace standin {

namespace {

const char kInstancePrefix[] = "OracleService";

std::string RegistryOracleHome() {
  for (const char* key : {"SOFTWARE\\ORACLE", "SOFTWARE\\ORACLE\\HOME0"}) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) {
      continue;
    }
    DWORD type = 0;
    DWORD bytes = 0;
    std::string value;
    if (RegQueryValueExA(handle, "ORACLE_HOME", nullptr, &type, nullptr, &bytes) ==
            ERROR_SUCCESS &&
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

// The SID when this service is OracleService<SID>, else "".
std::string InstanceSid(const std::string& serviceName) {
  if (serviceName.rfind(kInstancePrefix, 0) != 0) {
    return "";
  }
  return serviceName.substr(sizeof(kInstancePrefix) - 1);
}

}  // namespace

bool ServiceBody::Start() {
  std::string sid = InstanceSid(serviceName_);
  std::string home = RegistryOracleHome();
  if (sid.empty() || home.empty() || !StateExists(home, sid)) {
    return true;
  }
  std::string error;
  WithState(
      home, sid,
      [](InstanceState& state) {
        state.serviceRunning = true;
        if (state.status == Status::Down && state.serviceStart != "none") {
          StartStage stage = state.serviceStart == "nomount" ? StartStage::Nomount
                             : state.serviceStart == "mount" ? StartStage::Mount
                                                             : StartStage::Open;
          // A failed startup (say ORA-00205) leaves the service running, as
          // the real one does: the reason is in the alert log.
          Startup(state, stage, false);
        }
        return true;
      },
      error);
  return true;
}

void ServiceBody::Stop() {
  std::string sid = InstanceSid(serviceName_);
  std::string home = RegistryOracleHome();
  if (sid.empty() || home.empty() || !StateExists(home, sid)) {
    return;
  }
  std::string error;
  WithState(
      home, sid,
      [](InstanceState& state) {
        if (state.status != Status::Down) {
          Shutdown(state, "abort");
        }
        state.serviceRunning = false;
        return true;
      },
      error);
}

}  // namespace standin
