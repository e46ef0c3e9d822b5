// tnsnames.ora: the aliases whose address is this computer, as connect-string
// entries alias:host:port:SID, and the start-up choice among them.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// Lines are read in pieces of at most this many characters.
inline constexpr std::size_t kTnsNamesPieceChars = 295;

// Builds entries from the file's lines, one line at a time.
class TnsNamesParser {
 public:
  TnsNamesParser(std::string hostAddress, std::string computerName);

  // Takes the line over: the string passed in is left with the buffer of an
  // earlier line, so reading the next line into it allocates nothing.
  void FeedLine(std::string&& line);

  // The local entries finished so far, in file order.
  const std::vector<std::string>& Entries() const { return entries_; }
  std::vector<std::string> TakeEntries() { return std::move(entries_); }

 private:
  void FinishEntry(const std::string& line, std::size_t wordPos, std::size_t wordLength);

  std::string hostAddress_;
  std::string computerName_;
  std::string previousLine_;
  std::string entry_;  // empty when no entry is under construction
  std::string host_;   // the host value of the current line, reused
  std::vector<std::string> entries_;
};

// Where tnsnames.ora lies: OracleHome from the registry, "\NET80" or
// "\NETWORK", "\ADMIN\tnsnames.ora". Fills ComboBox2 with the local entries.
// 0, or -1 after a message.
int ReadTnsNames();

// Picks the entry of the instance in ComboBox1 on this computer and sets
// InstanceSid and ConnectString (without its domain). False after a
// journalled error, with "Begin" disabled: the start-up stops.
bool MatchConnectString();
