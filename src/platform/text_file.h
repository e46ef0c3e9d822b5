// Text files with the target's text mode: "\n" written lands as CR LF on disk,
// and CR LF read comes back as "\n", on every build.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

enum class TextFileMode {
  Read,    // existing file, from its start
  Append,  // created when missing, written at its end
  Create,  // created, or emptied when it exists
};

class TextFile {
 public:
  virtual ~TextFile() = default;

  // Writes the text, turning each "\n" into the platform's line end.
  virtual bool Write(std::string_view text) = 0;

  // Reads the next piece: the rest of the current line through its "\n", or
  // the first maxChars characters of it when the line is longer. False at end
  // of file or on a read error, with the piece left empty.
  virtual bool ReadPiece(std::size_t maxChars, std::string& piece) = 0;

  // True once a read or a write has failed, which tells a read error from the
  // end of the file.
  virtual bool Failed() const = 0;

  // Puts what was written on the disk itself, not only in the system's cache,
  // so that a file moved into place afterwards survives a power cut whole.
  virtual bool Commit() = 0;
};

// Null when the file cannot be opened in that mode. The file is closed when
// the object goes.
std::unique_ptr<TextFile> OpenTextFile(const std::string& path, TextFileMode mode);

}  // namespace platform
