// The Windows service manager: the running services of this computer.
#pragma once

#include <string>
#include <vector>

namespace platform {

enum class ServiceListStatus {
  Ok,
  NoManager,      // the service manager could not be opened with full access
  ListingFailed,  // the listing call failed, also when the services did not fit
};

// Service names (not display names) of the active Win32 own-process and
// shared-process services, in the order the service manager gives them, read
// with one listing call into a buffer of bufferBytes.
ServiceListStatus ListActiveServices(std::size_t bufferBytes, std::vector<std::string>& names);

}  // namespace platform
