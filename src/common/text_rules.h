// Text rules every operation relies on: positions count from 1, a search
// gives 0 when the text is absent (an empty search text is always absent),
// and taking part of a text never reaches past its end.
#pragma once

#include <string>

// Position (from 1) of the first occurrence of what in text; 0 when absent.
std::size_t Pos(const std::string& what, const std::string& text);

// count characters from position start (from 1); empty for count <= 0, cut at
// the end of the text.
std::string Copy(const std::string& text, long long start, long long count);

// The letters a to z turned into A to Z; everything else unchanged.
std::string UpperCaseAZ(std::string text);

// One character by the same rule.
inline char UpperCaseAZChar(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Characters with codes below 33 removed from both ends.
std::string TrimControls(const std::string& text);

// Every character listed in which replaced by a space.
std::string ReplaceWithSpaces(std::string text, const std::string& which);

// The directory part of a file name: up to and including its last "\" or
// ":"; empty when it has neither.
std::string ExtractFilePath(const std::string& fileName);

// The text up to (not including) its first occurrence of separator; the whole
// text when it has none.
std::string TextBefore(const std::string& text, const std::string& separator);
