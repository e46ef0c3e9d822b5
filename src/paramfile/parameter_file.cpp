#include "paramfile/parameter_file.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/text_file.h"

namespace {

// Lines are read in pieces of at most this many characters (plus the line end
// when it follows at once); a longer line arrives as several pieces, each
// matched, commented or followed by the new text on its own.
constexpr std::size_t kValuePieceChars = 199;
constexpr std::size_t kCommentPieceChars = 498;
constexpr std::size_t kAddPieceChars = 499;

// The whole file as its pieces, kept in one text with the end of each piece,
// so that reading a file of many lines makes no copy a line.
class Pieces {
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

// The value part of the first piece that starts with name + separator: from
// the separator to the piece's end. Empty when none does or the file cannot be
// opened.
std::string FindRawValue(const std::string& path, const std::string& name,
                         const std::string& separator) {
  std::unique_ptr<platform::TextFile> file =
      platform::OpenTextFile(path, platform::TextFileMode::Read);
  if (!file) {
    return "";
  }
  const std::string prefix = name + separator;
  std::string piece;
  while (file->ReadPiece(kValuePieceChars, piece)) {
    if (piece.starts_with(prefix)) {
      return piece.substr(name.size());
    }
  }
  return "";
}

// The whole file as pieces; false when it cannot be opened or read to its end.
bool ReadPieces(const std::string& path, std::size_t pieceChars, Pieces& pieces) {
  std::unique_ptr<platform::TextFile> file =
      platform::OpenTextFile(path, platform::TextFileMode::Read);
  if (!file) {
    return false;
  }
  std::string piece;
  while (file->ReadPiece(pieceChars, piece)) {
    pieces.Add(piece);
  }
  return !file->Failed();
}

// The piece without spaces contains the key without spaces. A piece with no
// space is searched as it is; otherwise it is stripped into scratch, which is
// reused from piece to piece.
bool Matches(std::string_view piece, const std::string& strippedKey, std::string& scratch) {
  if (piece.find(' ') == std::string_view::npos) {
    return piece.find(strippedKey) != std::string_view::npos;
  }
  scratch.clear();
  for (char c : piece) {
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

// Writes the new content beside the file and moves it into place in one step,
// so that the file under its own path is always whole: old or new.
bool ReplaceContent(const std::string& path, const std::string& text) {
  const std::string fresh = path + ".new";
  std::unique_ptr<platform::TextFile> file =
      platform::OpenTextFile(fresh, platform::TextFileMode::Create);
  if (!file) {
    return false;
  }
  const bool written = file->Write(text) && file->Commit();
  file.reset();  // closed before it is moved
  // A read-only file is replaced too: the edit makes an ordinary file, as
  // creating it anew under its name would.
  if (!written || !platform::MakeFileWritable(path) || !platform::MoveFileReplacing(fresh, path)) {
    platform::RemoveFile(fresh);
    return false;
  }
  return true;
}

// The rewrite both editors share. The previous content is copied to the backup
// name first and read back from there, as the edit's source; the file itself
// is only ever replaced whole.
int RewriteParameterFile(const std::string& path, std::size_t pieceChars,
                         const std::string& unreadableReport,
                         const std::function<Edit(const Pieces&)>& edit) {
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
  Pieces pieces;
  if (!ReadPieces(backup, pieceChars, pieces)) {
    WriteJournal(unreadableReport, kJournalError);
    return -1;
  }
  const Edit result = edit(pieces);
  if (!ReplaceContent(path, result.text)) {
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

std::string ReadParameterValue(const std::string& path, const std::string& name) {
  // A line with "=" right behind the name anywhere wins over an earlier one
  // with " =".
  std::string value = FindRawValue(path, name, "=");
  if (value.empty()) {
    value = FindRawValue(path, name, " =");
  }
  const std::size_t start = value.find_first_not_of(" =");
  value.erase(0, start == std::string::npos ? value.size() : start);
  if (!value.empty() && value.back() == '\n') {
    value.pop_back();
  }
  return value;
}

int CommentOutParameter(const std::string& path, const std::string& key) {
  const std::string strippedKey = StripSpaces(key);
  return RewriteParameterFile(
      path, kCommentPieceChars, "Cannot open for write" + path, [&](const Pieces& pieces) {
        Edit edit;
        edit.text.reserve(pieces.TextSize() + 16);
        std::string scratch;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
          const std::string_view piece = pieces[i];
          if (Matches(piece, strippedKey, scratch)) {
            edit.text += "#";
            edit.report.push_back("The next string has been commented " + std::string(piece));
          }
          edit.text += piece;
        }
        return edit;
      });
}

int AddParameterLine(const std::string& path, const std::string& anchor,
                     const std::string& newText) {
  const std::string strippedAnchor = StripSpaces(anchor);
  return RewriteParameterFile(
      path, kAddPieceChars, "Cannot open file for writing " + path, [&](const Pieces& pieces) {
        Edit edit;
        edit.text.reserve(pieces.TextSize() + newText.size() + 2);
        std::string scratch;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
          const std::string_view piece = pieces[i];
          edit.text += piece;
          if (!Matches(piece, strippedAnchor, scratch)) {
            continue;
          }
          // An anchor on the last line without a line end gets one, so that the
          // new line stands on its own and not inside the anchor's comment.
          if (i + 1 == pieces.size() && piece.back() != '\n') {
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
