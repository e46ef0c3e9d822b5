#include "discovery/tnsnames_reader.h"

#include <array>
#include <memory>
#include <string_view>
#include <utility>

#include "app/main_form.h"
#include "app/run_state.h"
#include "common/text_rules.h"
#include "discovery/registry_settings.h"
#include "discovery/tnsnames_keywords.h"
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

// For each character: bit 1 when it is a separator, bit 2 when it is trimmed.
using CharacterClasses = std::array<unsigned char, 256>;
constexpr unsigned char kSeparator = 1;
constexpr unsigned char kTrimmed = 2;

constexpr CharacterClasses Classes(Separators which) {
  CharacterClasses classes{};
  for (int c = 0; c < 33; ++c) {
    classes[c] = kTrimmed;
  }
  std::string_view separators = which == Separators::Alias ? " \n\r=" : " \n\r=()";
  for (char c : separators) {
    classes[static_cast<unsigned char>(c)] = kSeparator | kTrimmed;
  }
  return classes;
}

template <Separators which>
void AppendCleaned(std::string& to, std::string_view text) {
  static constexpr CharacterClasses kClasses = Classes(which);
  const auto is = [](char c, unsigned char what) {
    return (kClasses[static_cast<unsigned char>(c)] & what) != 0;
  };
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && is(text[first], kTrimmed)) {
    ++first;
  }
  while (last > first && is(text[last - 1], kTrimmed)) {
    --last;
  }
  const std::size_t start = to.size();
  to.append(text.substr(first, last - first));
  for (std::size_t i = start; i < to.size(); ++i) {
    if (is(to[i], kSeparator)) {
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
    if (UpperCaseAZChar(text[i]) != upper[i]) {
      return false;
    }
  }
  return true;
}

// Whether what stands in the text after a to z in the text were turned into
// A to Z, as Pos(what, UpperCaseAZ(text)) != 0 tells, without the copy: the
// start-up match looks at every entry of the file.
bool InUpperCaseAZ(std::string_view what, std::string_view text) {
  if (what.empty()) {
    return false;
  }
  const char first = what.front();
  if (first >= 'a' && first <= 'z') {
    return false;  // the upper-cased text holds no such letter
  }
  // Where the first character may stand: a letter A to Z in either case,
  // anything else as it is, found by a quick search.
  const bool letter = first >= 'A' && first <= 'Z';
  for (std::size_t at = 0; at + what.size() <= text.size(); ++at) {
    if (!letter) {
      at = text.find(first, at);
      if (at == std::string_view::npos || at + what.size() > text.size()) {
        return false;
      }
    } else if (UpperCaseAZChar(text[at]) != first) {
      continue;
    }
    if (EqualsUpperCaseAZ(text.substr(at, what.size()), what)) {
      return true;
    }
  }
  return false;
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

void StopStartUp(const std::string& line) {
  WriteJournal(line, kJournalError);
  MF->Button2.SetEnabled(false);
}

}  // namespace

TnsNamesParser::TnsNamesParser(std::string hostAddress, std::string computerName)
    : hostAddress_(std::move(hostAddress)), computerName_(std::move(computerName)) {}

void TnsNamesParser::FeedLine(std::string&& line) {
  const LineWords words = FindWords(line);
  if (words.description != 0) {
    // The alias stands on the line before: "ORCL.WORLD =".
    entry_.clear();
    AppendCleaned<Separators::Alias>(entry_, previousLine_);
    entry_ += ':';
  }
  if (!entry_.empty()) {
    if (words.host != 0) {
      host_.clear();
      AppendCleaned<Separators::Value>(host_, ValueAfterWord(line, words.host, 4, words.port));
      if (host_ == hostAddress_ || EqualsUpperCaseAZ(host_, computerName_)) {
        entry_ += host_;
      }
      entry_ += ':';
    }
    if (words.port != 0) {
      AppendCleaned<Separators::Value>(entry_, ValueAfterWord(line, words.port, 4, words.brackets));
    }
  }
  if (!entry_.empty() && words.serviceName != 0) {
    FinishEntry(line, words.serviceName, 12);
  }
  if (!entry_.empty() && words.sid != 0) {
    FinishEntry(line, words.sid, 3);
  }
  previousLine_.swap(line);
}

void TnsNamesParser::FinishEntry(const std::string& line, std::size_t wordPos,
                                 std::size_t wordLength) {
  // The rest of the line after the word (positions from 1).
  const std::string_view rest = std::string_view(line).substr(wordPos - 1 + wordLength);
  entry_ += ':';
  AppendCleaned<Separators::Value>(entry_, rest);
  // An empty field, such as the host of another computer, drops the entry.
  // A copy, so that entry_ keeps its buffer for the next alias.
  if (entry_.find("::") == std::string::npos) {
    entries_.push_back(entry_);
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
    parser.FeedLine(std::move(line));
  }
  for (std::string& entry : parser.TakeEntries()) {
    MF->ComboBox2.AddItem(std::move(entry));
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
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& entry = entries[i];
    if (InUpperCaseAZ(fieldStart, entry) &&
        (InUpperCaseAZ(HostAddress, entry) || InUpperCaseAZ(ComputerName, entry))) {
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
