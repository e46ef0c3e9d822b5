// The process's current directory.
#pragma once

#include <string>

namespace platform {

std::string CurrentDirectory();
bool ChangeCurrentDirectory(const std::string& path);

}  // namespace platform
