// Test control of the fault-injecting files: every file operation (open, read,
// write, commit, copy, move, rename, remove) is counted, and the one chosen fails
// without effect, errno EIO, as a failing disk or network share would. A
// failed write has put the first half of its text on disk.
#pragma once

#include <functional>
#include <string>

namespace platform::fake {

struct FileOperation {
  std::string what;  // "open-read", "open-create", "open-append", "read", "write",
                     // "commit", "copy", "move", "rename", "remove"
  std::string path;  // the file it works on; for a copy or a move, the target
};

// Counts from zero again and fails the nth operation from now (1 = the next);
// 0 fails none.
void FailFileOperation(int nth);

// Operations counted since the last FailFileOperation.
int FileOperationCount();

// Whether the chosen operation has been reached, and which it was.
bool FileFaultFired();
const FileOperation& FailedFileOperation();

// Called before each operation is counted, so that a test can look at the
// files between any two steps. An empty function removes the hook.
void SetFileOperationHook(std::function<void(const FileOperation&)> hook);

}  // namespace platform::fake
