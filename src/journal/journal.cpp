#include "journal/journal.h"

#include <cstdio>
#include <memory>

#include "app/main_form.h"
#include "app/run_state.h"
#include "platform/message_box.h"
#include "platform/text_file.h"

namespace {

// A copied file is read in pieces of this many characters; longer lines reach
// the view as several lines and the log file whole.
constexpr std::size_t kCopyPieceChars = 499;

std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value % 100);
  return text;
}

// "dd/mm/yyyy hh:mm:ss  " with the hour filled by a space.
std::string TimeStamp(const platform::LocalDateTime& time) {
  char text[64];
  std::snprintf(text, sizeof text, "%02d/%02d/%2d %2d:%02d:%02d  ", time.day, time.month, time.year,
                time.hour, time.minute, time.second);
  return text;
}

// The day, month and year digits of the date text.
std::string DayMonthYear(const std::string& dateText) {
  return dateText.substr(0, 2) + dateText.substr(3, 2) + dateText.substr(6, 2);
}

void AddViewLine(const std::string& line) {
  if (MF != nullptr) {
    MF->Memo1.AddLine(line);
  }
}

}  // namespace

std::string DateText(const platform::LocalDateTime& time) {
  return TwoDigits(time.day) + "." + TwoDigits(time.month) + "." + TwoDigits(time.year);
}

std::string ComposeLogFileName(const platform::LocalDateTime& time) {
  return "ou" + DayMonthYear(DateText(time)) + ".log";
}

void WriteJournal(const std::string& text, int kind) {
  const platform::LocalDateTime now = platform::CurrentLocalTime();
  const std::string dateText = DateText(now);
  const std::string fileName = ComposeLogFileName(now);

  std::unique_ptr<platform::TextFile> log =
      platform::OpenTextFile(fileName, platform::TextFileMode::Append);
  if (!log) {
    platform::ShowMessage("It's impossible to open file " + DayMonthYear(dateText) + ".log" +
                          "\nCurrent date is " + dateText + "\nName file is " + fileName);
    return;
  }
  if (text.empty()) {
    log->Write("\n");
    return;
  }
  // Composed without a fixed buffer: long texts are written whole.
  log->Write(TimeStamp(now) + "  " + text + "\n");
  AddViewLine("  " + text);
  log.reset();  // on disk before the box holds the caller

  if (kind == kJournalError) {
    platform::ShowErrorBox(text);
  }
}

void AppendFileToJournal(const std::string& path) {
  std::unique_ptr<platform::TextFile> source =
      platform::OpenTextFile(path, platform::TextFileMode::Read);
  if (!source) {
    return;
  }
  std::unique_ptr<platform::TextFile> log =
      LogFileName.empty() ? nullptr
                          : platform::OpenTextFile(LogFileName, platform::TextFileMode::Append);
  if (!log) {
    return;
  }
  std::string piece;
  while (source->ReadPiece(kCopyPieceChars, piece)) {
    log->Write(piece);
    if (!piece.empty() && piece.back() == '\n') {
      piece.pop_back();
    }
    if (!piece.empty() && piece.back() == '\r') {
      piece.pop_back();
    }
    AddViewLine(piece);
  }
}
