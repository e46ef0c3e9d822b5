// Test control of the fake host identity.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::fake {

struct Host {
  bool socketsStart = true;
  bool hostNameKnown = true;
  std::string hostName = "myhost";
  std::vector<std::string> addresses{"10.0.0.5"};  // empty: the lookup finds nothing
  bool computerNameKnown = true;
  std::string computerName = "myhost";
  std::uint32_t lastError = 0;  // what LastErrorCode gives after a failure
};

Host& HostIdentity();

}  // namespace platform::fake
