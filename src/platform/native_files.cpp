// Backend glue: the program's files are the machine's own, with nothing in
// between.
#include "platform/native_files.h"
#include "platform/file_system.h"
#include "platform/text_file.h"
#include "platform/written_files.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

std::vector<std::string>& Written() {
  static std::vector<std::string> files;
  return files;
}

bool Wrote(bool done, const std::string& path) {
  if (done && std::find(Written().begin(), Written().end(), path) == Written().end()) {
    Written().push_back(path);
  }
  return done;
}

bool Removed(bool done, const std::string& path) {
  if (done) {
    std::erase(Written(), path);
  }
  return done;
}

}  // namespace

std::vector<std::string> WrittenFiles() {
  return Written();
}

std::unique_ptr<TextFile> OpenTextFile(const std::string& path, TextFileMode mode) {
  std::unique_ptr<TextFile> file = native::OpenTextFile(path, mode);
  if (mode != TextFileMode::Read) {
    Wrote(file != nullptr, path);
  }
  return file;
}

bool CopyFileReplacing(const std::string& from, const std::string& to) {
  return Wrote(native::CopyFileReplacing(from, to), to);
}

bool CopyFileKeeping(const std::string& from, const std::string& to) {
  return Wrote(native::CopyFileKeeping(from, to), to);
}

bool MoveFileReplacing(const std::string& from, const std::string& to) {
  return Wrote(Removed(native::MoveFileReplacing(from, to), from), to);
}

bool RenameFile(const std::string& from, const std::string& to) {
  return Wrote(Removed(native::RenameFile(from, to), from), to);
}

bool RemoveFile(const std::string& path) {
  return Removed(native::RemoveFile(path), path);
}

bool MakeFileWritable(const std::string& path) {
  return native::MakeFileWritable(path);
}

}  // namespace platform
