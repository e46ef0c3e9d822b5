// Whether a folder takes new files, found by making one.
#pragma once

#include <string>

// A file can be made in the folder: one is made under a name of the
// program's own and removed again. False when the folder does not exist.
bool CanMakeFileIn(const std::string& folder);
