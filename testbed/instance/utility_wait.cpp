// The utility waiting for the instance, as the real one hangs in its window:
// a normal or transactional shutdown until the other sessions have gone, a
// log switch until the archiver has freed the next group. The
// waiting_utility_ends_after knob closes the waiting utility.
#include <chrono>
#include <cstdlib>

#include "host_path.h"
#include "utility.h"

namespace standin {

bool Utility::WaitOnInstance(
    const std::function<bool(InstanceState&, bool& changed)>& stillWaiting) {
  const auto started = std::chrono::steady_clock::now();
  const std::uint64_t incarnation = ticket_.incarnation;
  for (;;) {
    bool wait = false;
    bool lost = false;
    std::string endsAfter;
    std::string problem;
    bool read = WithState(
        ticket_.oracleHome, ticket_.sid,
        [&](InstanceState& state) {
          bool changed = false;
          lost = state.incarnation != incarnation;
          wait = !lost && stillWaiting(state, changed);
          auto knob = state.faults.find("waiting_utility_ends_after");
          endsAfter = knob == state.faults.end() ? "" : knob->second;
          return changed;
        },
        problem);
    if (!read || lost) {
      // Someone else took the instance down meanwhile.
      Print("ORA-03113: end-of-file on communication channel");
      connected_ = false;
      return false;
    }
    if (!wait) {
      return true;
    }
    if (!endsAfter.empty()) {
      auto waited = std::chrono::steady_clock::now() - started;
      if (waited >= std::chrono::seconds(std::atoi(endsAfter.c_str()))) {
        Closed();
        return false;
      }
    }
    SleepMilliseconds(100);
  }
}

bool Utility::WaitForShutdown(const std::string& mode) {
  const int own = ticket_.session;
  return WaitOnInstance([&mode, own](InstanceState& state, bool& changed) {
    bool wait = ShutdownMustWait(state, mode, own);
    int waiting = wait ? own : 0;
    if (state.shutdownWaitingSession != waiting) {
      state.shutdownWaitingSession = waiting;
      changed = true;
    }
    return wait;
  });
}

bool Utility::WaitForSwitch(std::int64_t sequence) {
  return WaitOnInstance(
      [sequence](InstanceState& state, bool&) { return state.logSequence <= sequence; });
}

}  // namespace standin
