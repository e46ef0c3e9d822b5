// Test control of the fake running program: the folder it says it lies in.
#pragma once

#include <string>

namespace platform::fake {

void SetExecutableDirectory(const std::string& directory);

}  // namespace platform::fake
