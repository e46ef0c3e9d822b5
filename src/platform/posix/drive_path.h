// Native builds stand in for a Windows machine: with KELDPREP_DRIVE_ROOT set,
// a drive path "C:\x\y" is the file ROOT/c/x/y, every "\" is a separator and
// existing names are found whatever their case, as Windows finds them.
// Without it, paths are used as they are.
// Header only: every native backend of files includes it.
#pragma once

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>

namespace platform::posix {
namespace drive_path_detail {

inline bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// dir + "/" + name, with name as the directory already spells it.
inline std::string Component(const std::string& dir, const std::string& name) {
  const std::string exact = dir + "/" + name;
  struct stat status;
  if (stat(exact.c_str(), &status) == 0) {
    return exact;
  }
  DIR* listing = opendir(dir.empty() ? "/" : dir.c_str());
  if (listing == nullptr) {
    return exact;
  }
  std::string found = exact;
  while (const dirent* entry = readdir(listing)) {
    if (EqualNoCase(entry->d_name, name)) {
      found = dir + "/" + entry->d_name;
      break;
    }
  }
  closedir(listing);
  return found;
}

}  // namespace drive_path_detail

inline std::string HostFilePath(const std::string& path) {
  const char* root = std::getenv("KELDPREP_DRIVE_ROOT");
  if (root == nullptr || *root == '\0') {
    return path;
  }
  std::string text = path;
  for (char& c : text) {
    if (c == '\\') {
      c = '/';
    }
  }
  std::string current;
  std::string rest;
  if (text.size() >= 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0]))) {
    current = std::string(root) + "/" +
              static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    rest = text.substr(2);
  } else if (!text.empty() && text[0] == '/') {
    rest = text.substr(1);
  } else {
    current = ".";
    rest = text;
  }
  std::stringstream parts(rest);
  std::string part;
  while (std::getline(parts, part, '/')) {
    if (!part.empty()) {
      current = drive_path_detail::Component(current, part);
    }
  }
  return current.rfind("./", 0) == 0 ? current.substr(2) : current;
}

}  // namespace platform::posix
