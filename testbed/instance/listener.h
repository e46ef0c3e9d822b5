// The listener of an Oracle home (Oracle<Home>TNSListener, OracleTNSListener80
// for 8.0, both running the listener named LISTENER) as a logon through an
// alias meets it. It knows an instance in two ways: statically, from a SID_DESC
// of SID_LIST_LISTENER in the home's listener.ora, whatever state the instance
// is in; and dynamically, from 8.1 on, while the instance is started and its
// PMON has registered it. 8.0 has no dynamic registration.
#pragma once

#include <string>
#include <vector>

#include "tnsnames.h"

namespace standin {

// One SID_DESC as written (PROGRAM set: a program such as extproc, no database).
struct StaticService {
  std::string globalDbName;
  std::string sidName;
  std::string oracleHome;
  std::string program;
};

// The SID_DESC entries of SID_LIST_LISTENER in OracleHome\NETWORK\ADMIN\listener.ora
// (NET80\ADMIN for 8.0); none when there is no such file or list.
std::vector<StaticService> StaticServices(const std::string& oracleHome);

// Whether the home's listener service runs (the state every instance of the
// home keeps; stopped when any of them says so).
bool ListenerRunning(const std::string& oracleHome);

// Where the listener sends the connect data: the instance's SID, or the error
// the client reports (ORA-12504, ORA-12505, ORA-12514 in the wording of the
// home's release).
bool RouteConnectData(const std::string& oracleHome, const AliasTarget& target, std::string& sid,
                      std::string& error);

}  // namespace standin
