// The Oracle installation's settings in the registry (HKEY_LOCAL_MACHINE).
#pragma once

#include <string>

inline constexpr char kOracleKey[] = "\\software\\oracle";
inline constexpr char kOracleHomeKey[] = "SOFTWARE\\ORACLE\\HOME0";
inline constexpr char kWantedNlsLang[] = "AMERICAN_AMERICA.CL8MSWIN1251";

enum class RegistryRead {
  Read,        // the key opened; a missing value reads as empty text
  KeyMissing,  // the key could not be opened: nothing was read
  Error,       // the registry reported an error; its message has been shown
};

// Reads a string value of the Oracle key.
RegistryRead ReadOracleKeyValue(const std::string& name, std::string& value);

// Checks NLS_LANG and writes the wanted value when it differs. 0 when it was
// right, was corrected, or the key does not exist; -1 after a registry error,
// whose message has been shown.
int CheckNlsLang();
