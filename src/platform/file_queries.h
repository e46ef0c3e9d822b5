// Questions about the machine's files that change nothing.
#pragma once

#include <string>

namespace platform {

// True when path names an existing file (not a directory).
bool FileExists(const std::string& path);

}  // namespace platform
