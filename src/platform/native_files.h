// The machine's own files, as the backend of the build (posix/ or win32/)
// implements them. The platform_files library answers text_file.h and
// file_system.h with these directly; the fault-injecting fake counts each call
// and fails a chosen one before passing the rest on.
#pragma once

#include <memory>
#include <string>

#include "platform/text_file.h"

namespace platform::native {

std::unique_ptr<TextFile> OpenTextFile(const std::string& path, TextFileMode mode);
bool CopyFileReplacing(const std::string& from, const std::string& to);
bool CopyFileKeeping(const std::string& from, const std::string& to);
bool MoveFileReplacing(const std::string& from, const std::string& to);
bool RenameFile(const std::string& from, const std::string& to);
bool RemoveFile(const std::string& path);
bool MakeFileWritable(const std::string& path);

}  // namespace platform::native
