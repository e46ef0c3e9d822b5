// A scenario laid out for native tests: the same files and instance state that
// provisioning puts into a Wine prefix, under a root directory standing for the
// drives (root/c is drive C:, see host_path.h).
#pragma once

#include <string>

namespace standin {

// Copies SCENARIO/drive_c into ROOT/c, makes ROOT the drive root of this process,
// writes the instance state from SCENARIO/instance (and each SCENARIO/instance.<SID>) with its
// service running, and starts the instance as far as service_start says, as the
// started OracleService<SID> would.
bool LayOutScenario(const std::string& scenarioDir, const std::string& root, std::string& error);

}  // namespace standin
