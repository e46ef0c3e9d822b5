#include "app/tool_settings.h"

#include "platform/registry.h"

std::string DefaultInternalPassword() {
  auto key = platform::OpenLocalMachineKey(kToolSettingsKey, platform::RegistryAccess::Read);
  std::string value;
  if (key && key->ReadString(kInternalPasswordValue, value) == platform::RegistryStatus::Ok) {
    return value;
  }
  return kDefaultInternalPassword;
}
