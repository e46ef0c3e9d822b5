#include "discovery/tnsnames_reader.h"

#include <memory>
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

// Blanks, line ends, "=" and brackets all read as separators of a value.
std::string CleanValue(const std::string& text) {
  return TrimControls(ReplaceWithSpaces(text, " \n\r=)("));
}

// The text from the second character after the word at wordPos up to (not
// including) position end; empty when end does not lie beyond that start.
std::string ValueAfterWord(const std::string& line, std::size_t wordPos, std::size_t wordLength,
                           std::size_t end) {
  const long long start = static_cast<long long>(wordPos + wordLength + 1);
  return Copy(line, start, static_cast<long long>(end) - start);
}

void StopStartUp(const std::string& line) {
  WriteJournal(line, kJournalError);
  MF->Button2.SetEnabled(false);
}

}  // namespace

TnsNamesParser::TnsNamesParser(std::string hostAddress, std::string computerName)
    : hostAddress_(std::move(hostAddress)), computerName_(std::move(computerName)) {}

void TnsNamesParser::FeedLine(const std::string& line) {
  const std::size_t serviceNamePos = Pos("SERVICE_NAME", line);
  const std::size_t sidPos = Pos("SID", line);

  if (Pos("DESCRIPTION", line) != 0) {
    // The alias stands on the line before: "ORCL.WORLD =".
    entry_ = TrimControls(ReplaceWithSpaces(previousLine_, " \n\r=")) + ":";
  }
  if (!entry_.empty()) {
    const std::size_t hostPos = Pos("HOST", line);
    const std::size_t portPos = Pos("PORT", line);
    if (hostPos != 0) {
      const std::string host = CleanValue(ValueAfterWord(line, hostPos, 4, portPos));
      if (host == hostAddress_ || UpperCaseAZ(host) == computerName_) {
        entry_ += host;
      }
      entry_ += ":";
    }
    if (portPos != 0) {
      entry_ += CleanValue(ValueAfterWord(line, portPos, 4, Pos("))", line)));
    }
  }
  if (!entry_.empty() && serviceNamePos != 0) {
    FinishEntry(line, serviceNamePos, 12);
  }
  if (!entry_.empty() && sidPos != 0) {
    FinishEntry(line, sidPos, 3);
  }
  previousLine_ = line;
}

void TnsNamesParser::FinishEntry(const std::string& line, std::size_t wordPos,
                                 std::size_t wordLength) {
  const std::string rest =
      Copy(line, static_cast<long long>(wordPos + wordLength), static_cast<long long>(line.size()));
  entry_ += ':';
  entry_ += CleanValue(rest);
  // An empty field, such as the host of another computer, drops the entry.
  if (Pos("::", entry_) == 0) {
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
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string upper = UpperCaseAZ(entries[i]);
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
