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

enum class NlsLangRead {
  Read,        // a missing value reads as empty text
  KeyMissing,  // the HOME0 key could not be opened
  Error,       // the registry reported an error; its message has been shown
};

// Reads NLS_LANG of the HOME0 key, changing nothing.
NlsLangRead ReadNlsLang(std::string& value);

// Checks NLS_LANG and writes the wanted value when it differs. 0 when it was
// right, was corrected, or the key does not exist; -1 after a registry error,
// whose message has been shown. found, when given, receives the value read
// before any correction (kNoHome0Key when the key does not exist).
int CheckNlsLang(std::string* found = nullptr);

// What is reported as found when the HOME0 key does not exist.
inline constexpr char kNoHome0Key[] = "(no HOME0 key)";
