// The simulated instances an Oracle home holds: one state file each in
// OracleHome\DATABASE (standin_<SID>.state).
#pragma once

#include <string>
#include <vector>

#include "instance.h"

namespace standin {

// The states of every instance of the home that can be read, in the order of
// their SIDs.
std::vector<InstanceState> HomeInstances(const std::string& oracleHome);

}  // namespace standin
