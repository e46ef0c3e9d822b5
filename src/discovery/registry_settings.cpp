#include "discovery/registry_settings.h"

#include "journal/journal.h"
#include "platform/message_box.h"
#include "platform/registry.h"

namespace {

// The registry's own wording for its errors.
std::string ReadErrorMessage(platform::RegistryStatus status, const std::string& name) {
  if (status == platform::RegistryStatus::WrongType) {
    return "Invalid data type for '" + name + "'";
  }
  return "Failed to get data for '" + name + "'";
}

std::string WriteErrorMessage(const std::string& name) {
  return "Failed to set data for '" + name + "'";
}

// Ok and Missing read as a value (empty when missing); anything else is an
// error of the registry.
bool ReadStringValue(platform::RegistryKey& key, const std::string& name, std::string& value) {
  value.clear();
  const platform::RegistryStatus status = key.ReadString(name, value);
  if (status == platform::RegistryStatus::Missing) {
    value.clear();
    return true;
  }
  if (status != platform::RegistryStatus::Ok) {
    platform::ShowMessage(ReadErrorMessage(status, name));
    return false;
  }
  return true;
}

}  // namespace

RegistryRead ReadOracleKeyValue(const std::string& name, std::string& value) {
  value.clear();
  auto key = platform::OpenLocalMachineKey(kOracleKey, platform::RegistryAccess::Read);
  if (!key) {
    return RegistryRead::KeyMissing;
  }
  return ReadStringValue(*key, name, value) ? RegistryRead::Read : RegistryRead::Error;
}

NlsLangRead ReadNlsLang(std::string& value) {
  value.clear();
  auto key = platform::OpenLocalMachineKey(kOracleHomeKey, platform::RegistryAccess::Read);
  if (!key) {
    return NlsLangRead::KeyMissing;
  }
  return ReadStringValue(*key, "NLS_LANG", value) ? NlsLangRead::Read : NlsLangRead::Error;
}

int CheckNlsLang(std::string* found) {
  const std::string name = "NLS_LANG";
  std::string value;
  const NlsLangRead read = ReadNlsLang(value);
  if (found != nullptr) {
    *found = read == NlsLangRead::KeyMissing ? kNoHome0Key : value;
  }
  switch (read) {
    case NlsLangRead::KeyMissing:
      return 0;
    case NlsLangRead::Error:
      return -1;
    case NlsLangRead::Read:
      break;
  }
  if (value == kWantedNlsLang) {
    WriteJournal("NLS_LANG in registry is OK!", kJournalPlain);
    return 0;
  }
  WriteJournal("NLS_LANG in registry is incorrect! Try to correct...", kJournalPlain);
  auto key =
      platform::OpenLocalMachineKey(kOracleHomeKey, platform::RegistryAccess::FullAccessCreating);
  if (!key || key->WriteString(name, kWantedNlsLang) != platform::RegistryStatus::Ok) {
    platform::ShowMessage(WriteErrorMessage(name));
    return -1;
  }
  return 0;
}
