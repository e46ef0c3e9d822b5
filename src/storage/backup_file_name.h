// Names for new files in the backup directory.
#pragma once

#include <string>

// A path in the backup directory (BackupDir) for a copy of the given file
// that names no existing file: the file's own name when it is free, else the
// name with a running number in place of the character before the first "."
// of the file name (at the end of a name without "."). The number starts at
// that character's digit and never below MF->BackupNameCounter, which it
// raises past the number used. A numbered name is journalled.
std::string UniqueBackupFileName(const std::string& existingPath);
