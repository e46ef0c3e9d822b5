// Test control of the fake service manager.
#pragma once

#include <string>
#include <vector>

#include "platform/services.h"

namespace platform::fake {

struct ServiceManager {
  ServiceListStatus status = ServiceListStatus::Ok;
  std::vector<std::string> running;  // in the order the listing gives them
  std::vector<std::string> stopped;  // known to the manager, not running
  std::size_t lastBufferBytes = 0;   // what the last listing asked for
};

ServiceManager& Services();

}  // namespace platform::fake
