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

enum class ServiceState {
  Running,
  Stopped,
  Other,    // starting, stopping, paused...
  Unknown,  // no such service, or the service manager cannot be asked
};

// The current state of one service, by its service name.
ServiceState QueryServiceState(const std::string& name);

}  // namespace platform
