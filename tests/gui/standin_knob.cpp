// Test helper for the GUI tests: turns a fault knob of a stand-in instance on
// or off while its server runs, changing the state under the instance's lock
// as the stand-in's own processes do (testbed/instance/README.md, fault knobs).
//
// Usage: standin_knob.exe ORACLE_HOME SID set KNOB [ARGUMENT]
//        standin_knob.exe ORACLE_HOME SID clear KNOB
#include <cstdio>
#include <string>

#include "instance.h"

int main(int argc, char** argv) {
  const std::string action = argc >= 5 ? argv[3] : "";
  if (!((action == "set" && (argc == 5 || argc == 6)) || (action == "clear" && argc == 5))) {
    std::fprintf(stderr,
                 "usage: standin_knob ORACLE_HOME SID set KNOB [ARGUMENT]\n"
                 "       standin_knob ORACLE_HOME SID clear KNOB\n");
    return 2;
  }
  const std::string knob = argv[4];
  const std::string argument = argc == 6 ? argv[5] : "";
  std::string error;
  const bool changed = standin::WithState(
      argv[1], argv[2],
      [&](standin::InstanceState& state) {
        if (action == "set") {
          state.faults[knob] = argument;
        } else {
          state.faults.erase(knob);
        }
        return true;
      },
      error);
  if (!changed) {
    std::fprintf(stderr, "cannot change the state of %s: %s\n", argv[2], error.c_str());
    return 1;
  }
  return 0;
}
