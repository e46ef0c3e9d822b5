// Native builds stand in for a Windows machine: with KELDPREP_DRIVE_ROOT set,
// a drive path "C:\x\y" is the file ROOT/c/x/y, every "\" is a separator and
// existing names are found whatever their case, as Windows finds them.
// Without it, paths are used as they are.
#pragma once

#include <string>

namespace platform::posix {

std::string HostFilePath(const std::string& path);

}  // namespace platform::posix
