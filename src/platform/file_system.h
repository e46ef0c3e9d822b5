// Whole-file operations on the machine's files. Each returns false on failure
// and leaves the C library's error number for it in errno, so that a caller
// can describe the error the way the C library does (std::strerror).
#pragma once

#include <string>

namespace platform {

// Copies the file's bytes to `to`, replacing a file of that name.
bool CopyFileReplacing(const std::string& from, const std::string& to);

// Renames `from` to `to` in one step, replacing a file of that name: at every
// moment `to` names either the file it named before or the moved one. Both
// must be on the same volume.
bool MoveFileReplacing(const std::string& from, const std::string& to);

// Copies the file's bytes to `to`; fails when a file of that name exists.
bool CopyFileKeeping(const std::string& from, const std::string& to);

// Gives the file a new name; fails when a file of that name exists.
bool RenameFile(const std::string& from, const std::string& to);

// Deletes a file (never a directory).
bool RemoveFile(const std::string& path);

// Creates one folder; its parent must exist. False when it cannot be made
// (also when something of that name exists).
bool CreateFolder(const std::string& path);

// Clears the file's read-only attribute, which keeps it from being deleted or
// replaced (and which a copy carries over). True when the file is writable
// afterwards; false also when there is no such file.
bool MakeFileWritable(const std::string& path);

// The system's own number for why the last call failed: the Windows error
// code on Windows (GetLastError), the C library's errno elsewhere.
unsigned long LastSystemError();

}  // namespace platform
