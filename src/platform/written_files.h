// The files this process has written: created, appended to, copied or moved
// into place, and not removed or moved away since. A summary of a run lists
// them; nothing else depends on it.
#pragma once

#include <string>
#include <vector>

namespace platform {

// In the order each was first written; each name as the program used it.
std::vector<std::string> WrittenFiles();

}  // namespace platform
