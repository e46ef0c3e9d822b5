#include "scripts/instance_name.h"

#include "journal/journal.h"

bool IsValidSid(const std::string& name) {
  if (name.empty()) {
    return false;
  }
  for (char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != '_' && c != '$' && c != '#') {
      return false;
    }
  }
  return true;
}

bool CheckInstanceName(const std::string& name) {
  if (IsValidSid(name)) {
    return true;
  }
  WriteJournal("Instance name \"" + name +
                   "\" is not a valid SID (only letters, digits, _, $ and # are allowed). "
                   "Processing is not possible!",
               kJournalError);
  return false;
}
