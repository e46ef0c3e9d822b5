// Win32 backend: keys under HKEY_LOCAL_MACHINE through the ANSI registry API.
#include "platform/registry.h"

#include <windows.h>

#include <vector>

namespace platform {
namespace {

class Win32RegistryKey : public RegistryKey {
 public:
  explicit Win32RegistryKey(HKEY key) : key_(key) {}
  ~Win32RegistryKey() override { RegCloseKey(key_); }

  RegistryStatus ReadString(const std::string& name, std::string& value) override {
    DWORD type = 0;
    DWORD size = 0;
    LONG result = RegQueryValueExA(key_, name.c_str(), nullptr, &type, nullptr, &size);
    if (result == ERROR_FILE_NOT_FOUND) {
      return RegistryStatus::Missing;
    }
    if (result != ERROR_SUCCESS) {
      return RegistryStatus::Failed;
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ) {
      return RegistryStatus::WrongType;
    }
    // The value may grow between the two calls: ask again until it fits.
    std::vector<char> buffer(size + 1);
    for (;;) {
      DWORD capacity = static_cast<DWORD>(buffer.size() - 1);
      result = RegQueryValueExA(key_, name.c_str(), nullptr, &type,
                                reinterpret_cast<BYTE*>(buffer.data()), &capacity);
      if (result == ERROR_MORE_DATA) {
        buffer.resize(capacity + 1);
        continue;
      }
      if (result != ERROR_SUCCESS) {
        return RegistryStatus::Failed;
      }
      if (type != REG_SZ && type != REG_EXPAND_SZ) {
        return RegistryStatus::WrongType;
      }
      buffer[capacity] = '\0';
      value.assign(buffer.data());  // up to the terminator the value carries
      return RegistryStatus::Ok;
    }
  }

  RegistryStatus WriteString(const std::string& name, const std::string& value) override {
    const LONG result =
        RegSetValueExA(key_, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
    return result == ERROR_SUCCESS ? RegistryStatus::Ok : RegistryStatus::Failed;
  }

 private:
  HKEY key_;
};

}  // namespace

std::unique_ptr<RegistryKey> OpenLocalMachineKey(const std::string& path, RegistryAccess access) {
  // A leading backslash names the key from the root.
  const std::string relative = !path.empty() && path.front() == '\\' ? path.substr(1) : path;
  HKEY key = nullptr;
  LONG result;
  if (access == RegistryAccess::Read) {
    result = RegOpenKeyExA(HKEY_LOCAL_MACHINE, relative.c_str(), 0, KEY_READ, &key);
  } else {
    result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, relative.c_str(), 0, nullptr,
                             REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  }
  if (result != ERROR_SUCCESS) {
    return nullptr;
  }
  return std::make_unique<Win32RegistryKey>(key);
}

}  // namespace platform
