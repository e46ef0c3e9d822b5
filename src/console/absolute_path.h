// A file name as the program used it, made absolute against the folder it ran
// in: the summary's reader may run anywhere.
#pragma once

#include <string>

// workDir: an absolute folder ("C:\KELDPREP", or a drive root "C:\").
std::string AbsolutePath(const std::string& workDir, const std::string& name);
