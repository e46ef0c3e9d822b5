// Test control of the in-memory registry: keys and names are matched without
// regard to case, a leading backslash is ignored, as the real registry does.
#pragma once

#include <string>

namespace platform::fake {

// Forgets every key.
void ClearRegistry();

void AddRegistryKey(const std::string& path);
void SetRegistryString(const std::string& path, const std::string& name, const std::string& value);
// A value of another type than string (a DWORD, say).
void SetRegistryNumber(const std::string& path, const std::string& name, unsigned value);

// Writes to the key fail (as they do without the right to write there).
void DenyRegistryWrites(const std::string& path);

bool RegistryKeyExists(const std::string& path);
// False when the value is missing or not a string.
bool GetRegistryString(const std::string& path, const std::string& name, std::string& value);

}  // namespace platform::fake
