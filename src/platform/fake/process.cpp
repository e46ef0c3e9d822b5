// Fake backend of the running program: its folder is whatever the test set,
// and upper case is a to z only.
#include "platform/process.h"

#include "platform/fake/program_folder.h"

namespace platform {
namespace {

std::string& Folder() {
  static std::string folder;
  return folder;
}

}  // namespace

namespace fake {

void SetExecutableDirectory(const std::string& directory) {
  Folder() = directory;
}

}  // namespace fake

std::string ExecutableDirectory() {
  return Folder();
}

std::string LocaleUpperCase(const std::string& text) {
  std::string upper = text;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return upper;
}

}  // namespace platform
