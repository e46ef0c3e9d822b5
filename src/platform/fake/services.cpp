// Fake backend: the running services are what the test says.
#include "platform/services.h"

#include "platform/fake/fake_services.h"

namespace platform {

namespace fake {
ServiceManager& Services() {
  static ServiceManager manager;
  return manager;
}
}  // namespace fake

ServiceListStatus ListActiveServices(std::size_t bufferBytes, std::vector<std::string>& names) {
  fake::ServiceManager& manager = fake::Services();
  manager.lastBufferBytes = bufferBytes;
  names.clear();
  if (manager.status == ServiceListStatus::Ok) {
    names = manager.running;
  }
  return manager.status;
}

}  // namespace platform

namespace platform {

ServiceState QueryServiceState(const std::string& name) {
  const fake::ServiceManager& manager = fake::Services();
  if (manager.status == ServiceListStatus::NoManager) {
    return ServiceState::Unknown;
  }
  for (const std::string& running : manager.running) {
    if (running == name) {
      return ServiceState::Running;
    }
  }
  for (const std::string& stopped : manager.stopped) {
    if (stopped == name) {
      return ServiceState::Stopped;
    }
  }
  return ServiceState::Unknown;
}

}  // namespace platform
