#include "paramfile/whole_text_file.h"

#include <limits>
#include <memory>

#include "platform/file_queries.h"
#include "platform/file_system.h"
#include "platform/text_file.h"

bool ReadWholeTextFile(const std::string& path, std::string& text) {
  text.clear();
  std::unique_ptr<platform::TextFile> file =
      platform::OpenTextFile(path, platform::TextFileMode::Read);
  if (!file) {
    return false;
  }
  std::string piece;
  while (file->ReadPiece(std::numeric_limits<std::size_t>::max(), piece)) {
    text += piece;
  }
  return !file->Failed();
}

bool ReplaceWholeTextFile(const std::string& path, const std::string& text) {
  const std::string fresh = path + ".new";
  std::unique_ptr<platform::TextFile> file =
      platform::OpenTextFile(fresh, platform::TextFileMode::Create);
  if (!file) {
    return false;
  }
  const bool written = file->Write(text) && file->Commit();
  file.reset();  // closed before it is moved
  if (!written || (platform::FileExists(path) && !platform::MakeFileWritable(path)) ||
      !platform::MoveFileReplacing(fresh, path)) {
    platform::RemoveFile(fresh);
    return false;
  }
  return true;
}
