#include "testbed/session_access_double.h"

#include <algorithm>

namespace standin {

namespace testing {
ServerDouble& Server() {
  static ServerDouble server;
  return server;
}
}  // namespace testing

namespace {
std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return text;
}
}  // namespace

bool LogOn(const std::string& oracleHome, const std::string& alias, const std::string& user,
           const std::string& password, bool sysdba, SessionTicket& ticket, DatabaseError& error,
           const std::string& /*program*/) {
  testing::ServerDouble& server = testing::Server();
  server.homes.push_back(oracleHome);
  if (Upper(alias) != Upper(server.alias)) {
    error.text = "ORA-12154: TNS:could not resolve service name";
    return false;
  }
  if (Upper(user) != "SYS" || password != server.password) {
    error.text = "ORA-01017: invalid username/password; logon denied";
    return false;
  }
  if (sysdba && server.sysdbaRefused) {
    error.text = "ORA-01031: insufficient privileges";
    return false;
  }
  if (!sysdba && !server.up) {
    error.text = "ORA-01034: ORACLE not available";
    return false;
  }
  ticket = {oracleHome, alias, sysdba, server.incarnation, ++server.lastSession};
  server.connected.push_back(ticket.session);
  return true;
}

void LogOff(const SessionTicket& ticket) {
  auto& connected = testing::Server().connected;
  connected.erase(std::remove(connected.begin(), connected.end(), ticket.session), connected.end());
}

bool Execute(const SessionTicket& ticket, const std::string& sql,
             const std::vector<BindValue>& binds, ResultSet& result, DatabaseError& error) {
  testing::ServerDouble& server = testing::Server();
  server.lastSql = sql;
  server.lastBinds = binds;
  if (ticket.incarnation != server.incarnation) {
    error.text = "ORA-03113: end-of-file on communication channel";
    return false;
  }
  const auto found = server.answers.find(sql);
  if (found == server.answers.end()) {
    error.text = "ORA-00942: table or view does not exist";
    return false;
  }
  result = found->second;
  return true;
}

}  // namespace standin
