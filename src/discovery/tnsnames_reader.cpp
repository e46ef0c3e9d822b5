#include "discovery/tnsnames_reader.h"

#include <array>
#include <memory>
#include <string_view>
#include <utility>

#include "app/main_form.h"
#include "app/run_state.h"
#include "common/text_rules.h"
#include "discovery/registry_settings.h"
#include "journal/journal.h"
#include "platform/file_queries.h"
#include "platform/message_box.h"
#include "platform/text_file.h"

namespace {

// Cleaning a value: every separator becomes a blank, then what is below 33
// is trimmed from both ends. The alias's separators are blanks, line ends and
// "="; a value's are those and brackets. Appended in one pass without a copy
// in between, as it runs for several words of every alias.
enum class Separators { Alias, Value };

bool IsSeparator(char c, Separators which) {
  return c == ' ' || c == '\n' || c == '\r' || c == '=' ||
         (which == Separators::Value && (c == ')' || c == '('));
}

bool Trimmed(char c, Separators which) {
  return IsSeparator(c, which) || static_cast<unsigned char>(c) < 33;
}

void AppendCleaned(std::string& to, std::string_view text, Separators which) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && Trimmed(text[first], which)) {
    ++first;
  }
  while (last > first && Trimmed(text[last - 1], which)) {
    --last;
  }
  const std::size_t start = to.size();
  to.append(text.substr(first, last - first));
  for (std::size_t i = start; i < to.size(); ++i) {
    if (IsSeparator(to[i], which)) {
      to[i] = ' ';
    }
  }
}

// Equal to the text after a to z were turned into A to Z.
bool EqualsUpperCaseAZ(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c =
        text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
    if (c != upper[i]) {
      return false;
    }
  }
  return true;
}

// The text from the second character after the word at wordPos up to (not
// including) position end; empty when end does not lie beyond that start.
// Positions count from 1, as Pos gives them.
std::string_view ValueAfterWord(std::string_view line, std::size_t wordPos, std::size_t wordLength,
                                std::size_t end) {
  const std::size_t start = wordPos + wordLength + 1;
  if (end <= start || start > line.size()) {
    return {};
  }
  return line.substr(start - 1, end - start);
}

// Where the keywords first stand in a line (from 1; 0 when absent), as Pos
// would find each of them, in one pass over the line instead of one search a
// word: the reader looks at every line of a file that may hold thousands.
struct LineWords {
  std::size_t description = 0;
  std::size_t serviceName = 0;
  std::size_t sid = 0;
  std::size_t host = 0;
  std::size_t port = 0;
  std::size_t brackets = 0;  // "))"
};

LineWords FindWords(std::string_view line) {
  // The first letters of the words; every other character is passed over.
  static constexpr auto kStarts = [] {
    std::array<bool, 256> starts{};
    for (unsigned char c : {'D', 'S', 'H', 'P', ')'}) {
      starts[c] = true;
    }
    return starts;
  }();
  LineWords words;
  const auto at = [&](std::size_t i, std::string_view word, std::size_t& found) {
    if (found == 0 && line.size() - i >= word.size() && line[i + 1] == word[1] &&
        line.compare(i, word.size(), word) == 0) {
      found = i + 1;
    }
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (!kStarts[static_cast<unsigned char>(line[i])]) {
      continue;
    }
    switch (line[i]) {
      case 'D':
        at(i, "DESCRIPTION", words.description);
        break;
      case 'S':
        at(i, "SERVICE_NAME", words.serviceName);
        at(i, "SID", words.sid);
        break;
      case 'H':
        at(i, "HOST", words.host);
        break;
      case 'P':
        at(i, "PORT", words.port);
        break;
      default:
        at(i, "))", words.brackets);
        break;
    }
  }
  return words;
}

void StopStartUp(const std::string& line) {
  WriteJournal(line, kJournalError);
  MF->Button2.SetEnabled(false);
}

}  // namespace

TnsNamesParser::TnsNamesParser(std::string hostAddress, std::string computerName)
    : hostAddress_(std::move(hostAddress)), computerName_(std::move(computerName)) {}

void TnsNamesParser::FeedLine(const std::string& line) {
  const LineWords words = FindWords(line);
  if (words.description != 0) {
    // The alias stands on the line before: "ORCL.WORLD =".
    entry_.clear();
    AppendCleaned(entry_, previousLine_, Separators::Alias);
    entry_ += ':';
  }
  if (!entry_.empty()) {
    if (words.host != 0) {
      host_.clear();
      AppendCleaned(host_, ValueAfterWord(line, words.host, 4, words.port), Separators::Value);
      if (host_ == hostAddress_ || EqualsUpperCaseAZ(host_, computerName_)) {
        entry_ += host_;
      }
      entry_ += ':';
    }
    if (words.port != 0) {
      AppendCleaned(entry_, ValueAfterWord(line, words.port, 4, words.brackets), Separators::Value);
    }
  }
  if (!entry_.empty() && words.serviceName != 0) {
    FinishEntry(line, words.serviceName, 12);
  }
  if (!entry_.empty() && words.sid != 0) {
    FinishEntry(line, words.sid, 3);
  }
  previousLine_.assign(line);
}

void TnsNamesParser::FinishEntry(const std::string& line, std::size_t wordPos,
                                 std::size_t wordLength) {
  // The rest of the line after the word (positions from 1).
  const std::string_view rest = std::string_view(line).substr(wordPos - 1 + wordLength);
  entry_ += ':';
  AppendCleaned(entry_, rest, Separators::Value);
  // An empty field, such as the host of another computer, drops the entry.
  if (entry_.find("::") == std::string::npos) {
    entries_.push_back(std::move(entry_));
  }
  entry_.clear();
}

int ReadTnsNames() {
  std::string path;
  std::string oracleHome;
  switch (ReadOracleKeyValue("ORACLE_HOME", oracleHome)) {
    case RegistryRead::Error:
      return -1;
    case RegistryRead::KeyMissing:
      break;
    case RegistryRead::Read:
      if (oracleHome.empty()) {
        platform::ShowMessage(
            "There is no value ORACLE_HOME in Registry !\nThis computer must have installed "
            "Oracle Server!");
        return -1;
      }
      WriteJournal("Oracle Home is " + oracleHome, kJournalPlain);
      path = oracleHome;
      break;
  }
  std::string net80;
  switch (ReadOracleKeyValue("NET80", net80)) {
    case RegistryRead::Error:
      return -1;
    case RegistryRead::KeyMissing:
      break;
    case RegistryRead::Read:
      path += net80.empty() ? "\\NETWORK" : "\\NET80";
      break;
  }
  path += "\\ADMIN\\tnsnames.ora";

  if (!platform::FileExists(path)) {
    platform::ShowMessage("Cannot found file " + path + ". Processing is impossible!");
    return -1;
  }
  std::unique_ptr<platform::TextFile> file =
      platform::OpenTextFile(path, platform::TextFileMode::Read);
  if (!file) {
    platform::ShowMessage("Cannot open file for reading: " + path);
    return -1;
  }
  TnsNamesParser parser(HostAddress, ComputerName);
  std::string line;
  while (file->ReadPiece(kTnsNamesPieceChars, line)) {
    parser.FeedLine(line);
  }
  for (const std::string& entry : parser.Entries()) {
    MF->ComboBox2.AddItem(entry);
  }
  return 0;
}

bool MatchConnectString() {
  const std::vector<std::string>& entries = MF->ComboBox2.Items();
  if (entries.empty()) {
    StopStartUp("__!!!___Incorrect configuration of TNSNAMES.ORA");
    return false;
  }
  const std::string instance = MF->ComboBox1.Text();
  const std::string fieldStart = std::string(":").append(instance);
  int match = -1;
  std::string upper;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    upper.assign(entries[i]);
    upper = UpperCaseAZ(std::move(upper));  // the buffer is reused, not copied
    const bool namesInstance = Pos(fieldStart, upper) != 0;
    const bool local = Pos(HostAddress, upper) != 0 || Pos(ComputerName, upper) != 0;
    if (namesInstance && local) {
      match = static_cast<int>(i);
    }
  }
  if (match < 0) {
    StopStartUp("__!!!___Configuration of TNSNAMES.ORA doesn't match to system services!");
    return false;
  }
  if (!instance.empty()) {
    MF->ComboBox2.SetItemIndex(match);
    MF->InstanceSid = instance;
    // At start-up the domain of the alias is cut: ORCL.WORLD gives ORCL.
    ConnectString = TextBefore(TextBefore(MF->ComboBox2.Text(), ":"), ".");
  }
  return true;
}
