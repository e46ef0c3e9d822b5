// Naming the control file that goes into the backup directory, and the
// control_files value that lists it after the existing ones.
#pragma once

#include <string>

// The new control file's path: the backup directory, "\" and the file name of
// the last control file with its running number raised by one (a letter in
// the number's place gives 9). The number's place is fixed by the release:
// the ninth character from the end for 8.0.4, the fifth otherwise.
std::string NewControlFilePath(const std::string& lastControlFile, const std::string& backupDir,
                               int releaseKind);

// The control_files value with newPath added as its last entry: the old
// entries stay as they are, the new one is quoted as the last of them is.
// False, with newValue untouched, when the value is not a complete list the
// server could read (empty, an unclosed parenthesis or quote, an empty entry,
// a line that continues on the next one), or when newPath is empty or holds
// the quote it would be written in.
bool ExtendControlFilesValue(const std::string& oldValue, const std::string& newPath,
                             int releaseKind, std::string& newValue);
