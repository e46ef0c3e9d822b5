// The expected journals of tests/procedure/expected in the two forms a run
// leaves them: the journal view and the day's log file (the form is described
// in expected/README.md).
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// An empty journal entry: a blank line in the log file, nothing in the view.
inline constexpr char kEmptyEntry[] = "[empty entry]";
// Marks a kind-1 entry (its ERROR! box) in front of the entry's line.
inline constexpr char kErrorMark[] = "[1] ";
// The log file's time stamp at the fixed clock of the tests (31 March 2003,
// 9:05:07), with the two blanks it ends in.
inline constexpr char kFixedTimeStamp[] = "31/03/2003  9:05:07  ";

// The view's lines: the empty entries left out.
inline std::vector<std::string> ViewForm(const std::vector<std::string>& expected) {
  std::vector<std::string> lines;
  for (const std::string& line : expected) {
    if (line != kEmptyEntry) {
      lines.push_back(line);
    }
  }
  return lines;
}

// The log file's lines: an entry's line (it begins with two blanks) after the
// time stamp, an empty entry as a blank line, a copied line as it is.
inline std::vector<std::string> LogForm(const std::vector<std::string>& expected,
                                        const std::string& timeStamp) {
  std::vector<std::string> lines;
  for (std::string line : expected) {
    if (line.rfind(kErrorMark, 0) == 0) {
      line.erase(0, std::string(kErrorMark).size());
    }
    if (line == kEmptyEntry) {
      lines.emplace_back();
    } else if (line.rfind("  ", 0) == 0) {
      lines.push_back(timeStamp + line);
    } else {
      lines.push_back(line);
    }
  }
  return lines;
}

// A log file's text cut into lines at its line ends (CR LF); a text after the
// last line end is a line of its own, marked as unended.
inline std::vector<std::string> LogLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) {
    lines.push_back(text.substr(start) + "<no line end>");
  }
  return lines;
}

}  // namespace testing_support
