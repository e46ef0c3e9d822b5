#include "console/absolute_path.h"

namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

bool HasDrive(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::string Joined(std::string folder, const std::string& name) {
  if (folder.empty() || !IsSeparator(folder.back())) {
    folder += '\\';
  }
  return folder + name;
}

}  // namespace

std::string AbsolutePath(const std::string& workDir, const std::string& name) {
  if (HasDrive(name)) {
    // "C:\x" stands; "C:x" is relative to that drive's folder, which is the
    // working folder only on the working folder's drive.
    if (name.size() >= 3 && IsSeparator(name[2])) {
      return name;
    }
    const bool sameDrive = HasDrive(workDir) && (workDir[0] | 0x20) == (name[0] | 0x20);
    return sameDrive ? Joined(workDir, name.substr(2)) : Joined(name.substr(0, 2), name.substr(2));
  }
  if (!name.empty() && IsSeparator(name[0])) {
    // "\\server\share\x" stands; "\x" is on the working folder's drive.
    if (name.size() >= 2 && IsSeparator(name[1])) {
      return name;
    }
    return (HasDrive(workDir) ? workDir.substr(0, 2) : std::string()) + name;
  }
  std::string relative = name;
  while (relative.size() >= 2 && relative[0] == '.' && IsSeparator(relative[1])) {
    relative.erase(0, 2);
  }
  return Joined(workDir, relative);
}
