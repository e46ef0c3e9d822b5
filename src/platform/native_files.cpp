// Backend glue: the program's files are the machine's own, with nothing in
// between.
#include "platform/native_files.h"
#include "platform/file_system.h"
#include "platform/text_file.h"

namespace platform {

std::unique_ptr<TextFile> OpenTextFile(const std::string& path, TextFileMode mode) {
  return native::OpenTextFile(path, mode);
}

bool CopyFileReplacing(const std::string& from, const std::string& to) {
  return native::CopyFileReplacing(from, to);
}

bool CopyFileKeeping(const std::string& from, const std::string& to) {
  return native::CopyFileKeeping(from, to);
}

bool MoveFileReplacing(const std::string& from, const std::string& to) {
  return native::MoveFileReplacing(from, to);
}

bool RenameFile(const std::string& from, const std::string& to) {
  return native::RenameFile(from, to);
}

bool RemoveFile(const std::string& path) {
  return native::RemoveFile(path);
}

bool MakeFileWritable(const std::string& path) {
  return native::MakeFileWritable(path);
}

}  // namespace platform
