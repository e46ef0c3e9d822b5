// Fake backend: this computer's identity is what the test says.
#include "platform/host.h"

#include "platform/fake/fake_host.h"

namespace platform {

namespace fake {
Host& HostIdentity() {
  static Host host;
  return host;
}
}  // namespace fake

std::uint32_t LastErrorCode() {
  return fake::HostIdentity().lastError;
}

bool StartSocketLibrary() {
  return fake::HostIdentity().socketsStart;
}

bool QueryHostName(std::size_t, std::string& name) {
  name = fake::HostIdentity().hostName;
  return fake::HostIdentity().hostNameKnown;
}

bool LookUpHostAddresses(const std::string& hostName, std::vector<std::string>& addresses) {
  const fake::Host& host = fake::HostIdentity();
  addresses = hostName == host.hostName ? host.addresses : std::vector<std::string>{};
  return !addresses.empty();
}

bool QueryComputerName(std::string& name) {
  name = fake::HostIdentity().computerNameKnown ? fake::HostIdentity().computerName : "";
  return fake::HostIdentity().computerNameKnown;
}

}  // namespace platform
