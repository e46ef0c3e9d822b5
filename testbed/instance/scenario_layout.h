// A scenario laid out for native tests: the same files and instance state that
// provisioning puts into a Wine prefix, under a root directory standing for the
// drives (root/c is drive C:, see host_path.h).
#pragma once

#include <string>
#include <vector>

namespace standin {

// What OracleHome\BIN of a release's Windows installation holds of the
// utilities: 8.0 PLUS80W.EXE and SVRMGR30.EXE, 8.1 SQLPLUSW.EXE and
// SVRMGRL.EXE, 9.x SQLPLUSW.EXE (Server Manager is gone from 9.0.1 on).
// generation: 80, 81 or 92 (InstanceState::Generation).
std::vector<std::string> ReleaseUtilities(int generation);

// Copies SCENARIO/drive_c into ROOT/c, makes ROOT the drive root of this process,
// writes the instance state from SCENARIO/instance (and each SCENARIO/instance.<SID>) with its
// service running, and starts the instance as far as service_start says, as the
// started OracleService<SID> would.
bool LayOutScenario(const std::string& scenarioDir, const std::string& root, std::string& error);
// The same, and each instance's OracleHome\BIN given its release's utilities,
// copied from utilitiesDir, where they are built under their names in lower
// case without ".exe" (none where the instance has fault=utility_missing).
bool LayOutScenario(const std::string& scenarioDir, const std::string& root,
                    const std::string& utilitiesDir, std::string& error);

}  // namespace standin
