// The Windows registry under HKEY_LOCAL_MACHINE, as raw results; the messages
// an operator sees are made by the callers.
#pragma once

#include <memory>
#include <string>

namespace platform {

enum class RegistryAccess {
  Read,                // open an existing key for reading; never creates
  FullAccessCreating,  // open with full access, creating the key when missing
};

enum class RegistryStatus {
  Ok,
  Missing,    // no such value
  WrongType,  // the value is not a string
  Failed,     // any other error of the registry
};

class RegistryKey {
 public:
  virtual ~RegistryKey() = default;
  virtual RegistryStatus ReadString(const std::string& name, std::string& value) = 0;
  virtual RegistryStatus WriteString(const std::string& name, const std::string& value) = 0;
};

// The key below HKEY_LOCAL_MACHINE; a leading backslash is allowed. Null when
// the key cannot be opened (or created) with that access. Closed when the
// object goes.
std::unique_ptr<RegistryKey> OpenLocalMachineKey(const std::string& path, RegistryAccess access);

}  // namespace platform
