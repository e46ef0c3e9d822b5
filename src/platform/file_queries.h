// Questions about the machine's files that change nothing.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// True when path names an existing file (not a directory).
bool FileExists(const std::string& path);

// What a lookup of one path finds.
struct FoundFile {
  bool isFolder = false;
  std::uint64_t size = 0;  // bytes; 0 for a folder
};

// Looks the path up as a file search does (no wildcards expected). False when
// nothing of that name exists.
bool FindFile(const std::string& path, FoundFile& found);

// True when path names an existing folder.
bool FolderExists(const std::string& path);

// The file's first bytes as they are on disk (no line ends folded, no end at
// a Ctrl-Z), at most maxBytes of them. False when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::size_t maxBytes, std::string& bytes);

}  // namespace platform
