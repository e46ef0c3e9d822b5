// The sessions of an instance: opened by a logon in the calling process,
// closed by its logoff or disconnected by a shutdown, and what a normal or
// transactional shutdown waits for.
#include <algorithm>
#include <string>

#include "instance.h"
#include "process_id.h"

namespace standin {

int OpenSession(InstanceState& state, const std::string& program) {
  SessionEntry session;
  session.id = state.nextSession++;
  session.processId = CurrentProcessId();
  session.program = program;
  state.sessions.push_back(session);
  return session.id;
}

void CloseSession(InstanceState& state, int id) {
  state.sessions.erase(std::remove_if(state.sessions.begin(), state.sessions.end(),
                                      [id](const SessionEntry& s) { return s.id == id; }),
                       state.sessions.end());
}

bool SessionConnected(const InstanceState& state, int id) {
  return std::any_of(state.sessions.begin(), state.sessions.end(),
                     [id](const SessionEntry& s) { return s.id == id; });
}

bool OtherSessionConnected(const InstanceState& state, int ownSession) {
  return state.HasFault("other_session") ||
         std::any_of(state.sessions.begin(), state.sessions.end(),
                     [ownSession](const SessionEntry& s) { return s.id != ownSession; });
}

bool ShutdownMustWait(const InstanceState& state, const std::string& mode, int ownSession) {
  if (state.status == Status::Down) {
    return false;
  }
  if (mode == "normal") {
    return OtherSessionConnected(state, ownSession);
  }
  if (mode == "transactional") {
    auto other = state.faults.find("other_session");
    if (other != state.faults.end() && other->second == "transaction") {
      return true;
    }
    return std::any_of(
        state.sessions.begin(), state.sessions.end(),
        [ownSession](const SessionEntry& s) { return s.id != ownSession && s.transaction; });
  }
  return false;
}

}  // namespace standin
