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
