// Fake backend for fault injection: the machine's real files, with one chosen
// operation failing. Lets a test walk an edit through a failure at every step.
#include <cerrno>
#include <string_view>

#include "platform/fake/file_faults.h"
#include "platform/file_system.h"
#include "platform/native_files.h"
#include "platform/text_file.h"

namespace platform {
namespace {

struct FaultState {
  int failAt = 0;
  int count = 0;
  bool fired = false;
  fake::FileOperation failed;
};

std::function<void(const fake::FileOperation&)>& Hook() {
  static std::function<void(const fake::FileOperation&)> hook;
  return hook;
}

FaultState& Faults() {
  static FaultState state;
  return state;
}

// Counts one operation; true (errno set) when it is the one to fail.
bool Fails(const char* what, const std::string& path) {
  if (Hook()) {
    Hook()({what, path});
  }
  FaultState& state = Faults();
  ++state.count;
  if (state.fired || state.count != state.failAt) {
    return false;
  }
  state.fired = true;
  state.failed = {what, path};
  errno = EIO;
  return true;
}

class FaultyTextFile : public TextFile {
 public:
  FaultyTextFile(std::unique_ptr<TextFile> file, std::string path)
      : file_(std::move(file)), path_(std::move(path)) {}

  bool Write(std::string_view text) override {
    if (Fails("write", path_)) {
      file_->Write(text.substr(0, text.size() / 2));
      failed_ = true;
      errno = EIO;
      return false;
    }
    return file_->Write(text);
  }

  bool ReadPiece(std::size_t maxChars, std::string& piece) override {
    if (Fails("read", path_)) {
      piece.clear();
      failed_ = true;
      return false;
    }
    return file_->ReadPiece(maxChars, piece);
  }

  bool Failed() const override { return failed_ || file_->Failed(); }

  bool Commit() override {
    if (Fails("commit", path_)) {
      failed_ = true;
      return false;
    }
    return file_->Commit();
  }

 private:
  std::unique_ptr<TextFile> file_;
  std::string path_;
  bool failed_ = false;
};

const char* OpenName(TextFileMode mode) {
  switch (mode) {
    case TextFileMode::Read:
      return "open-read";
    case TextFileMode::Append:
      return "open-append";
    case TextFileMode::Create:
      return "open-create";
  }
  return "open";
}

}  // namespace

namespace fake {

void FailFileOperation(int nth) {
  Faults() = FaultState{};
  Faults().failAt = nth;
}

int FileOperationCount() {
  return Faults().count;
}

bool FileFaultFired() {
  return Faults().fired;
}

const FileOperation& FailedFileOperation() {
  return Faults().failed;
}

void SetFileOperationHook(std::function<void(const FileOperation&)> hook) {
  Hook() = std::move(hook);
}

}  // namespace fake

std::unique_ptr<TextFile> OpenTextFile(const std::string& path, TextFileMode mode) {
  if (Fails(OpenName(mode), path)) {
    return nullptr;
  }
  std::unique_ptr<TextFile> file = native::OpenTextFile(path, mode);
  if (!file) {
    return nullptr;
  }
  return std::make_unique<FaultyTextFile>(std::move(file), path);
}

bool CopyFileReplacing(const std::string& from, const std::string& to) {
  return !Fails("copy", to) && native::CopyFileReplacing(from, to);
}

bool CopyFileKeeping(const std::string& from, const std::string& to) {
  return !Fails("copy", to) && native::CopyFileKeeping(from, to);
}

bool MoveFileReplacing(const std::string& from, const std::string& to) {
  return !Fails("move", to) && native::MoveFileReplacing(from, to);
}

bool RenameFile(const std::string& from, const std::string& to) {
  return !Fails("rename", to) && native::RenameFile(from, to);
}

bool RemoveFile(const std::string& path) {
  return !Fails("remove", path) && native::RemoveFile(path);
}

// Not counted among the operations: it changes no file's content.
bool MakeFileWritable(const std::string& path) {
  return native::MakeFileWritable(path);
}

}  // namespace platform
