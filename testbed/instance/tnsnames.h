// Connect aliases as an Oracle client resolves them: the home's tnsnames.ora
// (NETWORK\ADMIN, or NET80\ADMIN for 8.0), alias matched without regard to case
// and with or without its domain, to the SID or SERVICE_NAME of CONNECT_DATA.
#pragma once

#include <string>

namespace standin {

enum class AliasResult { Found, NoFile, NoAlias, NoTarget };

// The instance's SID for alias ("" and NoTarget when the entry names neither
// SID nor SERVICE_NAME). A SERVICE_NAME stands for the instance of the same
// name without its domain. byServiceName tells which of the two named it.
AliasResult ResolveAlias(const std::string& oracleHome, const std::string& alias, std::string& sid,
                         bool& byServiceName);

}  // namespace standin
