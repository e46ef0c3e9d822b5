// Native backend: the process's current directory.
#include "platform/current_directory.h"

#include <unistd.h>

#include <vector>

namespace platform {

std::string CurrentDirectory() {
  std::vector<char> buffer(256);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    buffer.resize(buffer.size() * 2);
    if (buffer.size() > (1u << 20)) {
      return "";
    }
  }
  return buffer.data();
}

bool ChangeCurrentDirectory(const std::string& path) {
  return chdir(path.c_str()) == 0;
}

}  // namespace platform
