// The tool's own settings, kept in the registry under
// HKEY_LOCAL_MACHINE\SOFTWARE\KELDPREP.
#pragma once

#include <string>

inline constexpr char kToolSettingsKey[] = "SOFTWARE\\KELDPREP";
inline constexpr char kInternalPasswordValue[] = "InternalPassword";
inline constexpr char kDefaultInternalPassword[] = "bintow";

// The INTERNAL password offered for an 8.0.4 installation: the setting, or
// "bintow" when it is absent or unreadable.
std::string DefaultInternalPassword();
