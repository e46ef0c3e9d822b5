// The journal: every step is reported both in the journal view (Memo1) and in
// the day's log file "ou<ddmmyy>.log" in the current directory. Nothing is
// reported back to the caller: a journal problem never stops the one reporting.
#pragma once

#include <string>

#include "platform/clock.h"

// Entry kinds.
enum : int {
  kJournalPlain = 0,
  kJournalError = 1,  // also raises the modal "ERROR!" box
};

// Adds one entry. An empty text adds a blank line to the log file only.
void WriteJournal(const std::string& text, int kind);

// Copies a text file into the log file named by LogFileName and into Memo1,
// without time stamps.
void AppendFileToJournal(const std::string& path);

// "dd.mm.yy".
std::string DateText(const platform::LocalDateTime& time);

// "ou" + ddmmyy + ".log".
std::string ComposeLogFileName(const platform::LocalDateTime& time);
