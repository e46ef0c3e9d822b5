// Connect aliases as an Oracle client resolves them: the home's tnsnames.ora
// (NETWORK\ADMIN, or NET80\ADMIN for 8.0), alias matched without regard to case
// and with or without its domain, to the SID or SERVICE_NAME of CONNECT_DATA,
// which the client hands to the listener as it is written.
#pragma once

#include <string>

namespace standin {

enum class AliasResult { Found, NoFile, NoAlias, NoTarget };

// What CONNECT_DATA asks the listener for: a SID, or a SERVICE_NAME (domain
// and all).
struct AliasTarget {
  bool byServiceName = false;
  std::string name;
};

// The target of alias (an empty name and NoTarget when the entry names neither
// SID nor SERVICE_NAME).
AliasResult ResolveAlias(const std::string& oracleHome, const std::string& alias,
                         AliasTarget& target);

}  // namespace standin
