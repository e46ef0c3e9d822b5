#include "discovery/service_scan.h"

#include <string>
#include <vector>

#include "app/main_form.h"
#include "app/run_state.h"
#include "common/text_rules.h"
#include "journal/journal.h"
#include "platform/host.h"
#include "platform/services.h"

namespace {

// The SID is what follows the length of this word in the service name.
constexpr char kInstanceServiceWord[] = "OracleService";
constexpr std::size_t kInstanceServicePrefixLength = sizeof kInstanceServiceWord - 1;

void StopStartUp(const std::string& line) {
  WriteJournal(line, kJournalError);
  MF->Button2.SetEnabled(false);
}

void JournalSystemError(const std::string& call) {
  // Read before the journal makes calls of its own.
  const std::string code = std::to_string(platform::LastErrorCode());
  WriteJournal(call + " failed: error " + code, kJournalError);
}

}  // namespace

bool ScanServices() {
  std::vector<std::string> names;
  switch (platform::ListActiveServices(kServiceListBufferBytes, names)) {
    case platform::ServiceListStatus::NoManager:
      StopStartUp("__!!!___Cannot get system services!");
      return false;
    case platform::ServiceListStatus::ListingFailed:
      StopStartUp("__!!!___Error in reading of system services");
      return false;
    case platform::ServiceListStatus::Ok:
      break;
  }
  for (const std::string& name : names) {
    if (Pos("TNSListener", name) != 0) {
      ServiceList.push_back(name);
    }
    if (Pos("OracleStart", name) != 0) {
      ServiceList.push_back(name);
    }
    if (Pos(kInstanceServiceWord, name) != 0) {
      MF->ComboBox1.AddItem(Copy(name, kInstanceServicePrefixLength + 1, name.size()));
      ServiceList.push_back(name);
    }
  }
  const std::vector<std::string>& sids = MF->ComboBox1.Items();
  for (std::size_t i = sids.size(); i-- > 0;) {
    if (sids[i] == "ORCL") {
      MF->ComboBox1.SetItemIndex(static_cast<int>(i));
      break;
    }
  }
  return true;
}

int GetHostIdentity() {
  if (!platform::StartSocketLibrary()) {
    JournalSystemError("WSAStartup()");
    return -1;
  }
  std::string hostName;
  if (!platform::QueryHostName(kHostNameBufferBytes, hostName)) {
    JournalSystemError("gethostname()");
    return -1;
  }
  std::vector<std::string> addresses;
  if (!platform::LookUpHostAddresses(hostName, addresses)) {
    JournalSystemError("gethostbyname()");
    return -1;
  }
  for (const std::string& address : addresses) {
    HostAddress = address;
  }
  std::string computerName;
  if (platform::QueryComputerName(computerName)) {
    ComputerName = UpperCaseAZ(computerName);
    WriteJournal("Computer Name " + ComputerName, kJournalPlain);
  } else {
    ComputerName.clear();
  }
  return 0;
}
