// The server side of a session: logon rules and the dictionary queries the
// product reads, answered from the instance's state.
#include "session_access.h"

#include <algorithm>
#include <cstdlib>

#include "dictionary_queries.h"
#include "host_path.h"
#include "instance.h"
#include "listener.h"
#include "sql_text.h"
#include "tnsnames.h"

namespace standin {

namespace {

bool Fail(DatabaseError& error, const std::string& text) {
  error.text = text;
  return false;
}

std::string Home(const std::string& oracleHome) {
  std::string home = oracleHome;
  while (!home.empty() && (home.back() == '\\' || home.back() == '/')) {
    home.pop_back();
  }
  return home;
}

// Binds become literals: the statement is then matched as if written with them.
bool SubstituteBinds(const std::string& text, const std::vector<BindValue>& binds, std::string& out,
                     DatabaseError& error) {
  out.clear();
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quote != 0) {
      out += c;
      if (c == quote) {
        quote = 0;
      }
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      out += c;
      continue;
    }
    if (c != ':') {
      out += c;
      continue;
    }
    size_t end = i + 1;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) ||
                                 text[end] == '_' || text[end] == '$' || text[end] == '#')) {
      ++end;
    }
    std::string name = text.substr(i + 1, end - i - 1);
    auto bind = std::find_if(binds.begin(), binds.end(),
                             [&name](const BindValue& b) { return EqualNoCase(b.name, name); });
    if (name.empty() || bind == binds.end()) {
      return Fail(error, "ORA-01008: not all variables bound");
    }
    std::string literal = "'";
    for (char v : bind->value) {
      literal += v;
      if (v == '\'') {
        literal += '\'';
      }
    }
    out += literal + "'";
    i = end - 1;
  }
  return true;
}

}  // namespace

bool LogOn(const std::string& oracleHome, const std::string& alias, const std::string& user,
           const std::string& password, bool sysdba, SessionTicket& ticket, DatabaseError& error,
           const std::string& program) {
  std::string home = Home(oracleHome);
  std::string sid;
  if (alias.empty()) {
    const char* env = std::getenv("ORACLE_SID");
    sid = env ? env : "";
    if (sid.empty()) {
      return Fail(error, "ORA-12560: TNS:protocol adapter error");
    }
  } else {
    // The client resolves the alias itself; then it reaches the listener,
    // which hands it to an instance it knows, statically or by registration.
    AliasTarget target;
    AliasResult resolved = ResolveAlias(home, alias, target);
    if (resolved == AliasResult::NoFile || resolved == AliasResult::NoAlias) {
      return Fail(error, "ORA-12154: TNS:could not resolve service name");
    }
    if (!ListenerRunning(home)) {
      return Fail(error, "ORA-12541: TNS:no listener");
    }
    if (resolved == AliasResult::NoTarget) {
      return Fail(error, "ORA-12504: TNS:listener was not given the SID in CONNECT_DATA");
    }
    std::string refusal;
    if (!RouteConnectData(home, target, sid, refusal)) {
      return Fail(error, refusal);
    }
  }
  InstanceState state;
  std::string problem;
  // No instance behind the name: locally nothing answers; through the
  // listener there is no OracleService<SID> to hand the client to.
  if (!StateExists(home, sid) || !ReadState(home, sid, state, problem)) {
    return Fail(error, alias.empty()
                           ? "ORA-12560: TNS:protocol adapter error"
                           : "ORA-12500: TNS:listener failed to start a dedicated server process");
  }
  if (!state.serviceRunning) {
    return Fail(error, "ORA-12500: TNS:listener failed to start a dedicated server process");
  }
  bool internal = EqualNoCase(user, "internal");
  if (internal && state.Generation() >= 92) {
    return Fail(error, "ORA-09275: CONNECT INTERNAL is not a valid DBA connection");
  }
  // The stand-in knows one account: SYS (INTERNAL on 8.x is SYS as SYSDBA).
  if (!(internal || EqualNoCase(user, "sys")) || !EqualNoCase(password, state.password)) {
    return Fail(error, "ORA-01017: invalid username/password; logon denied");
  }
  bool asSysdba = sysdba || internal;
  if (asSysdba && state.HasFault("sysdba_refused")) {
    return Fail(error, "ORA-01031: insufficient privileges");
  }
  // A SHUTDOWN NORMAL or TRANSACTIONAL that waits lets no one in.
  if (state.shutdownWaitingSession != 0) {
    return Fail(error, "ORA-01090: shutdown in progress - connection is not permitted");
  }
  if (!asSysdba) {
    if (state.status == Status::Down) {
      return Fail(error, "ORA-01034: ORACLE not available");
    }
    if (state.status != Status::Open) {
      return Fail(error, "ORA-01033: ORACLE initialization or shutdown in progress");
    }
    // 9.2 lets SYS in only with its privilege, unless the old dictionary
    // access is turned on.
    if (!internal && state.Generation() >= 92 &&
        state.ParameterValue("o7_dictionary_accessibility") != "TRUE") {
      return Fail(error, "ORA-28009: connection to sys should be as sysdba or sysoper");
    }
    // An archiver that cannot keep up stops the instance's redo: only the
    // administrator gets in to free it.
    if (state.ArchiverStuck()) {
      return Fail(error, "ORA-00257: archiver error. Connect internal only, until freed.");
    }
  }
  ticket.oracleHome = home;
  ticket.sid = state.sid;
  ticket.sysdba = asSysdba;
  bool opened = WithState(
      home, state.sid,
      [&ticket, &program](InstanceState& current) {
        ticket.incarnation = current.incarnation;
        ticket.session = OpenSession(current, program);
        return true;
      },
      problem);
  if (!opened) {
    return Fail(error, "ORA-12500: TNS:listener failed to start a dedicated server process");
  }
  return true;
}

void LogOff(const SessionTicket& ticket) {
  if (ticket.session == 0) {
    return;
  }
  std::string problem;
  WithState(
      ticket.oracleHome, ticket.sid,
      [&ticket](InstanceState& state) {
        if (!SessionConnected(state, ticket.session)) {
          return false;
        }
        CloseSession(state, ticket.session);
        return true;
      },
      problem);
}

bool Execute(const SessionTicket& ticket, const std::string& sql,
             const std::vector<BindValue>& binds, ResultSet& result, DatabaseError& error) {
  result = ResultSet();
  InstanceState state;
  std::string problem;
  if (!ReadState(ticket.oracleHome, ticket.sid, state, problem) ||
      state.incarnation != ticket.incarnation ||
      (ticket.session != 0 && !SessionConnected(state, ticket.session))) {
    return Fail(error, "ORA-03113: end-of-file on communication channel");
  }
  if (state.status == Status::Down) {
    return Fail(error, "ORA-01034: ORACLE not available");
  }
  std::string text;
  if (!SubstituteBinds(NormalizeSql(sql), binds, text, error)) {
    return false;
  }
  return AnswerQuery(state, text, result, error);
}

}  // namespace standin
