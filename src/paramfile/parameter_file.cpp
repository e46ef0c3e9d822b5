#include "paramfile/parameter_file.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal.h"
#include "paramfile/whole_text_file.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/text_file.h"

namespace {

// Lines are read whole, however long: a value cut at a buffer's end and
// written back would leave the server a parameter it cannot read, and a "#"
// put in front of a long line's second piece would break the line instead of
// commenting it out.
constexpr std::size_t kWholeLine = std::numeric_limits<std::size_t>::max();

// The whole file as its lines, kept in one text with the end of each line,
// so that reading a file of many lines makes no copy a line.
class FileLines {
 public:
  void Add(const std::string& piece) {
    text_ += piece;
    ends_.push_back(text_.size());
  }
  std::size_t size() const { return ends_.size(); }
  std::size_t TextSize() const { return text_.size(); }
  std::string_view operator[](std::size_t i) const {
    const std::size_t start = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(start, ends_[i] - start);
  }

 private:
  std::string text_;
  std::vector<std::size_t> ends_;
};

// The value part of the first line that starts with name + separator: from
// the separator to the line's end, left empty when none does. False when the
// file cannot be opened or a read fails before that line or the end.
bool FindRawValue(const std::string& path, const std::string& name, const std::string& separator,
                  std::string& raw) {
  raw.clear();
  std::unique_ptr<platform::TextFile> file =
      platform::OpenTextFile(path, platform::TextFileMode::Read);
  if (!file) {
    return false;
  }
  const std::string prefix = name + separator;
  std::string line;
  while (file->ReadPiece(kWholeLine, line)) {
    if (line.starts_with(prefix)) {
      raw = line.substr(name.size());
      return true;
    }
  }
  return !file->Failed();
}

// The whole file as its lines; false when it cannot be opened or read to its end.
bool ReadFileLines(const std::string& path, FileLines& lines) {
  std::unique_ptr<platform::TextFile> file =
      platform::OpenTextFile(path, platform::TextFileMode::Read);
  if (!file) {
    return false;
  }
  std::string piece;
  while (file->ReadPiece(kWholeLine, piece)) {
    lines.Add(piece);
  }
  return !file->Failed();
}

// The line without spaces contains the key without spaces. A line with no
// space is searched as it is; otherwise it is stripped into scratch, which is
// reused from line to line.
bool Matches(std::string_view line, const std::string& strippedKey, std::string& scratch) {
  if (line.find(' ') == std::string_view::npos) {
    return line.find(strippedKey) != std::string_view::npos;
  }
  scratch.clear();
  for (char c : line) {
    if (c != ' ') {
      scratch.push_back(c);
    }
  }
  return scratch.find(strippedKey) != std::string::npos;
}

struct Edit {
  std::string text;                 // the file's new content
  std::vector<std::string> report;  // journal entries, kind 0, once the edit stands
};

// The rewrite both editors share. The previous content is copied to the backup
// name first and read back from there, as the edit's source; the file itself
// is only ever replaced whole.
int RewriteParameterFile(const std::string& path, const std::string& unreadableReport,
                         const std::function<Edit(const FileLines&)>& edit) {
  const std::string backup = ParameterBackupName(path);
  // A read-only backup of an earlier edit is replaced all the same, as the
  // rename-and-create edit deletes it first.
  platform::MakeFileWritable(backup);
  if (!platform::CopyFileReplacing(path, backup)) {
    const int error = errno;
    platform::ShowMessage("Cannot rename file " + path + " into " + backup +
                          ", error: " + std::strerror(error));
    return -1;
  }
  // The copy carries a read-only attribute over; the backup, like the one a
  // rename leaves, must stay replaceable by the next edit.
  platform::MakeFileWritable(backup);
  FileLines lines;
  if (!ReadFileLines(backup, lines)) {
    WriteJournal(unreadableReport, kJournalError);
    return -1;
  }
  const Edit result = edit(lines);
  if (!ReplaceWholeTextFile(path, result.text)) {
    WriteJournal("Cannot open for write" + path, kJournalError);
    return -1;
  }
  for (const std::string& entry : result.report) {
    WriteJournal(entry, kJournalPlain);
  }
  return 0;
}

}  // namespace

std::string StripSpaces(const std::string& text) {
  std::string stripped;
  stripped.reserve(text.size());
  for (char c : text) {
    if (c != ' ') {
      stripped.push_back(c);
    }
  }
  return stripped;
}

std::string ParameterFilePath(const std::string& path) {
  std::string text;
  text.reserve(path.size() + 2);
  for (std::size_t i = 0; i < path.size(); ++i) {
    text.push_back(path[i]);
    const char next = i + 1 < path.size() ? path[i + 1] : '\0';
    const bool alphanumeric = (next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z') ||
                              (next >= '0' && next <= '9');
    if (path[i] == '\\' && !alphanumeric) {
      text.push_back('\\');
    }
  }
  return text;
}

std::string ParameterBackupName(const std::string& path) {
  // Split as the C runtime's _splitpath does: a drive is a letter and ":",
  // both kinds of slash end the directory, the last "." of the name starts
  // the extension.
  const std::size_t driveEnd = path.size() >= 2 && path[1] == ':' ? 2 : 0;
  const std::size_t lastSlash = path.find_last_of("\\/");
  const std::size_t nameStart =
      lastSlash != std::string::npos && lastSlash >= driveEnd ? lastSlash + 1 : driveEnd;
  const std::string name = path.substr(nameStart);
  const std::size_t dot = name.rfind('.');
  const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  return path.substr(0, nameStart) + base.substr(0, 5) + extension.substr(0, 3) + ".old";
}

bool ReadWholeParameterValue(const std::string& path, const std::string& name, std::string& value) {
  // A line with "=" right behind the name anywhere wins over an earlier one
  // with " =".
  bool readToTheEnd = FindRawValue(path, name, "=", value);
  if (readToTheEnd && value.empty()) {
    readToTheEnd = FindRawValue(path, name, " =", value);
  }
  const std::size_t start = value.find_first_not_of(" =");
  value.erase(0, start == std::string::npos ? value.size() : start);
  if (!value.empty() && value.back() == '\n') {
    value.pop_back();
  }
  return readToTheEnd;
}

std::string ReadParameterValue(const std::string& path, const std::string& name) {
  std::string value;
  ReadWholeParameterValue(path, name, value);
  return value;
}

int CommentOutParameter(const std::string& path, const std::string& key) {
  const std::string strippedKey = StripSpaces(key);
  return RewriteParameterFile(path, "Cannot open for write" + path, [&](const FileLines& lines) {
    Edit edit;
    edit.text.reserve(lines.TextSize() + 16);
    std::string scratch;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string_view line = lines[i];
      if (Matches(line, strippedKey, scratch)) {
        edit.text += "#";
        edit.report.push_back("The next string has been commented " + std::string(line));
      }
      edit.text += line;
    }
    return edit;
  });
}

int AddParameterLine(const std::string& path, const std::string& anchor,
                     const std::string& newText) {
  const std::string strippedAnchor = StripSpaces(anchor);
  return RewriteParameterFile(
      path, "Cannot open file for writing " + path, [&](const FileLines& lines) {
        Edit edit;
        edit.text.reserve(lines.TextSize() + newText.size() + 2);
        std::string scratch;
        for (std::size_t i = 0; i < lines.size(); ++i) {
          const std::string_view line = lines[i];
          edit.text += line;
          if (!Matches(line, strippedAnchor, scratch)) {
            continue;
          }
          // An anchor on the last line without a line end gets one, so that the
          // new line stands on its own and not inside the anchor's comment.
          if (i + 1 == lines.size() && line.back() != '\n') {
            edit.text += "\n";
          }
          edit.report.push_back("The next string has been added into " + path + ": " + newText);
          edit.text += newText;
        }
        if (edit.report.empty()) {
          edit.text += "\n" + newText;
        }
        return edit;
      });
}
