// Fake backend: an in-memory registry.
#include "platform/registry.h"

#include <map>

#include "platform/fake/fake_registry.h"

namespace platform {
namespace {

struct Value {
  bool isString = true;
  std::string text;
};

struct Key {
  std::map<std::string, Value> values;  // by upper-case name
  bool writesDenied = false;
};

std::map<std::string, Key>& Keys() {
  static std::map<std::string, Key> keys;
  return keys;
}

std::string Normalised(std::string path) {
  if (!path.empty() && path.front() == '\\') {
    path.erase(0, 1);
  }
  for (char& c : path) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return path;
}

class FakeRegistryKey : public RegistryKey {
 public:
  FakeRegistryKey(std::string path, RegistryAccess access)
      : path_(std::move(path)), access_(access) {}

  RegistryStatus ReadString(const std::string& name, std::string& value) override {
    Key& key = Keys()[path_];
    const auto found = key.values.find(Normalised(name));
    if (found == key.values.end()) {
      return RegistryStatus::Missing;
    }
    if (!found->second.isString) {
      return RegistryStatus::WrongType;
    }
    value = found->second.text;
    return RegistryStatus::Ok;
  }

  RegistryStatus WriteString(const std::string& name, const std::string& value) override {
    Key& key = Keys()[path_];
    if (access_ != RegistryAccess::FullAccessCreating || key.writesDenied) {
      return RegistryStatus::Failed;
    }
    key.values[Normalised(name)] = {true, value};
    return RegistryStatus::Ok;
  }

 private:
  std::string path_;
  RegistryAccess access_;
};

}  // namespace

namespace fake {

void ClearRegistry() {
  Keys().clear();
}

void AddRegistryKey(const std::string& path) {
  Keys()[Normalised(path)];
}

void SetRegistryString(const std::string& path, const std::string& name, const std::string& value) {
  Keys()[Normalised(path)].values[Normalised(name)] = {true, value};
}

void SetRegistryNumber(const std::string& path, const std::string& name, unsigned value) {
  Keys()[Normalised(path)].values[Normalised(name)] = {false, std::to_string(value)};
}

void DenyRegistryWrites(const std::string& path) {
  Keys()[Normalised(path)].writesDenied = true;
}

bool RegistryKeyExists(const std::string& path) {
  return Keys().count(Normalised(path)) != 0;
}

bool GetRegistryString(const std::string& path, const std::string& name, std::string& value) {
  const auto key = Keys().find(Normalised(path));
  if (key == Keys().end()) {
    return false;
  }
  const auto found = key->second.values.find(Normalised(name));
  if (found == key->second.values.end() || !found->second.isString) {
    return false;
  }
  value = found->second.text;
  return true;
}

}  // namespace fake

std::unique_ptr<RegistryKey> OpenLocalMachineKey(const std::string& path, RegistryAccess access) {
  const std::string normalised = Normalised(path);
  if (Keys().count(normalised) == 0) {
    if (access != RegistryAccess::FullAccessCreating) {
      return nullptr;
    }
    Keys()[normalised];
  }
  return std::make_unique<FakeRegistryKey>(normalised, access);
}

}  // namespace platform
