// The files of a server laid out under a temporary root, with their bytes,
// to show that a step changed none of them.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace testing_support {

// Every file (and folder) under root with its bytes, but the ones skip names
// (paths relative to root, with "/"). In an instance's state the sessions are
// left out: a logon is no change of the server, and the number the next one
// takes moves with every logon.
inline std::map<std::string, std::string> FilesUnder(
    const std::filesystem::path& root, const std::function<bool(const std::string&)>& skip) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = std::filesystem::relative(entry.path(), root).generic_string();
    if (skip(name)) {
      continue;
    }
    std::string bytes = entry.is_regular_file() ? ReadBytes(entry.path()) : "<folder>";
    if (name.ends_with(".state")) {
      for (const char* key : {"next_session=", "session="}) {
        for (std::size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key)) {
          bytes.erase(at, bytes.find('\n', at) + 1 - at);
        }
      }
    }
    files[name] = bytes;
  }
  return files;
}

// The names whose files differ, were added or went.
inline std::vector<std::string> Changed(const std::map<std::string, std::string>& before,
                                        const std::map<std::string, std::string>& after) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : before) {
    const auto found = after.find(name);
    if (found == after.end() || found->second != bytes) {
      names.push_back(name);
    }
  }
  for (const auto& [name, bytes] : after) {
    if (!before.contains(name)) {
      names.push_back(name);
    }
  }
  return names;
}

// The day's log file, which every step grows.
inline bool IsLogFile(const std::string& name) {
  return name.rfind("ou", 0) == 0 && name.ends_with(".log");
}

}  // namespace testing_support
