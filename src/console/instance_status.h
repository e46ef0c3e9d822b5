// The instance's status at the end of a console run, as the instance itself
// says it over a fresh SYSDBA session (V$INSTANCE.STATUS), or, when no session
// can be had, as its Windows service OracleService<SID> tells.
#pragma once

#include <string>

#include "platform/services.h"

enum class InstanceStatus { Open, Mounted, Started, Down, Unknown };

// "open", "mounted", "started", "down", "unknown".
const char* InstanceStatusName(InstanceStatus status);

// V$INSTANCE.STATUS: OPEN (also OPEN MIGRATE), MOUNTED, STARTED.
InstanceStatus StatusFromAnswer(const std::string& status);
// A refused logon or query: ORA-01034 (not available) and ORA-01090
// (shutdown in progress) mean down; any other says nothing of the instance.
InstanceStatus StatusFromError(const std::string& error);
// The instance's service: stopped means down, anything else tells nothing.
InstanceStatus StatusFromService(platform::ServiceState state);

// Asks the instance (logon as SYS with SYSDBA on the alias, through the Oracle
// home's client library), then the service. Empty texts skip what needs them.
InstanceStatus AskInstanceStatus(const std::string& oracleHome, const std::string& connect,
                                 const std::string& password, const std::string& sid);
