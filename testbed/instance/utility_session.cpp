// The utility's session with the instance: the logon (command line or
// CONNECT), the logoff, the privilege the instance commands need, each change
// made to the instance under its ticket, and the utility ending as its window
// is closed.
#include <cstdlib>

#include "host_path.h"
#include "utility.h"

namespace standin {

Utility::Utility(Flavor flavor, std::string oracleHome, std::ostream& console)
    : flavor_(flavor), oracleHome_(std::move(oracleHome)), console_(console) {}

Utility::~Utility() {
  Disconnect();
}

void Utility::Disconnect() {
  if (connected_) {
    LogOff(ticket_);
  }
  connected_ = false;
}

void Utility::Closed() {
  CloseSpool();
  Disconnect();
  exited_ = true;
}

bool Utility::Connect(const std::string& logon) {
  std::string text = Trim(logon);
  bool sysdba = false;
  std::string lower = Lower(text);
  size_t as = lower.find(" as ");
  if (as != std::string::npos && flavor_ == Flavor::SqlPlus80) {
    // The AS clause came with SQL*Plus 8.1.5: 8.0 refuses the logon as it is
    // written and keeps the session it has.
    Print("SP2-0306: Invalid option.");
    Print("Usage: CONN[ECT] [logon]");
    Print("where <logon>  ::= <username>[/<password>][@<connect_string>] | /");
    return false;
  }
  if (as != std::string::npos) {
    std::string privilege = Trim(lower.substr(as + 4));
    sysdba = privilege == "sysdba";
    text = Trim(text.substr(0, as));
  }
  std::string alias;
  size_t at = text.rfind('@');
  if (at != std::string::npos) {
    alias = text.substr(at + 1);
    text = text.substr(0, at);
  }
  size_t slash = text.find('/');
  std::string user = text.substr(0, slash);
  std::string password = slash == std::string::npos ? "" : text.substr(slash + 1);
  bool wasConnected = connected_;
  // CONNECT ends the session it replaces, whatever becomes of the new one.
  Disconnect();
  DatabaseError error;
  if (!LogOn(oracleHome_, alias, user, password, sysdba, ticket_, error, "utility")) {
    if (IsSqlPlus(flavor_)) {
      Print("ERROR:");
      Print(error.text);
      Print("");
      Print("");
      // A failed CONNECT has ended the session it replaced, and SQL*Plus says so.
      if (wasConnected) {
        Print("Warning: You are no longer connected to ORACLE.");
      }
    } else {
      Print(error.text);
    }
    return false;
  }
  connected_ = true;
  InstanceState state;
  std::string problem;
  bool idle =
      ReadState(ticket_.oracleHome, ticket_.sid, state, problem) && state.status == Status::Down;
  Print(idle ? "Connected to an idle instance." : "Connected.");
  return true;
}

bool Utility::Change(const std::function<void(InstanceState&)>& change) {
  std::string problem;
  bool done = WithState(
      ticket_.oracleHome, ticket_.sid,
      [&](InstanceState& state) {
        change(state);
        ticket_.incarnation = state.incarnation;
        return true;
      },
      problem);
  if (!done) {
    Print("ORA-03113: end-of-file on communication channel");
  }
  return done;
}

void Utility::Hang(const std::string& knobArgument) {
  // The real utility would wait for ever; a number of seconds ends the wait
  // as if the operator had closed the window, with nothing more written.
  if (knobArgument.empty()) {
    for (;;) {
      SleepMilliseconds(60000);
    }
  }
  SleepMilliseconds(static_cast<unsigned>(std::atoi(knobArgument.c_str())) * 1000u);
  Closed();
}

bool Utility::NeedSysdba() {
  if (!connected_) {
    Print(IsSqlPlus(flavor_) ? "SP2-0640: Not connected" : "ORA-01012: not logged on");
    return false;
  }
  if (!ticket_.sysdba) {
    Print("ORA-01031: insufficient privileges");
    return false;
  }
  return true;
}

}  // namespace standin
