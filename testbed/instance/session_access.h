// What a database session may ask of a stand-in instance: the boundary
// between the simulated instance and the stand-in client library (oci.dll /
// its native twin). The client library handles OCI's handles, binds, defines
// and fetches; everything the server decides is answered here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// An error as the server reports it, the whole text: "ORA-01017: invalid
// username/password; logon denied".
struct DatabaseError {
  std::string text;
};

struct ResultColumn {
  std::string name;  // as the server names it, e.g. "BANNER", "VALUE$", "GROUP#"
  bool isNumber = false;
};

// Every value as text (numbers in plain decimal); a NULL is empty text.
struct ResultSet {
  std::vector<ResultColumn> columns;
  std::vector<std::vector<std::string>> rows;
};

struct BindValue {
  std::string name;  // without the leading ':', any letter case
  std::string value;
};

// What the client keeps of a logged-on session. The incarnation tells a
// session whose instance has been restarted (or shut down) since the logon.
struct SessionTicket {
  std::string oracleHome;
  std::string sid;
  bool sysdba = false;
  std::uint64_t incarnation = 0;
  int session = 0;  // the instance's number for this session (0: none)
};

// Resolves alias through oracleHome's tnsnames.ora (NETWORK\ADMIN, or NET80\ADMIN
// for 8.0) and goes through the home's listener to the instance (listener.h),
// then logs on as a real server would: a wrong password gives ORA-01017, SYSDBA
// may log on to an idle instance, a normal logon there gives ORA-01034, an
// unknown alias ORA-12154, a stopped listener ORA-12541, an instance the
// listener does not know ORA-12505 / ORA-12514, a normal SYS logon to 9.2
// without O7_DICTIONARY_ACCESSIBILITY ORA-28009. An empty alias logs on locally
// to the instance ORACLE_SID names. The session then counts as connected to the
// instance (program: "client" or "utility") until LogOff or until the calling
// process ends.
bool LogOn(const std::string& oracleHome, const std::string& alias, const std::string& user,
           const std::string& password, bool sysdba, SessionTicket& ticket, DatabaseError& error,
           const std::string& program = "client");
// Ends the session (nothing when the instance has disconnected it already).
void LogOff(const SessionTicket& ticket);

// Runs one statement on the session: the queries the product sends, answered
// from the instance's state; anything else a real-looking ORA- error. A session
// the instance has disconnected (a shutdown, or its instance restarted since the
// logon) gets ORA-03113.
bool Execute(const SessionTicket& ticket, const std::string& sql,
             const std::vector<BindValue>& binds, ResultSet& result, DatabaseError& error);

}  // namespace standin
