// Test helper for the GUI tests: reads a stand-in instance's state the way the
// stand-in's own processes do (under the instance's lock) and prints what a
// backup needs of the server, one "key=value" a line:
//   service=running|stopped (OracleService<SID>), listener=running|stopped,
//   status=open, charset=..., log_mode=ARCHIVELOG|NOARCHIVELOG,
//   archiver=STARTED|STOPPED, archive_dest=..., control_file=... (each),
//   member=GROUP PATH (each member of each redo log group)
//
// Usage: standin_state_probe.exe ORACLE_HOME SID
#include <cstdio>
#include <string>

#include "instance.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: standin_state_probe ORACLE_HOME SID\n");
    return 2;
  }
  standin::InstanceState state;
  std::string error;
  if (!standin::ReadState(argv[1], argv[2], state, error)) {
    std::fprintf(stderr, "cannot read the state of %s: %s\n", argv[2], error.c_str());
    return 1;
  }
  std::printf("service=%s\n", state.serviceRunning ? "running" : "stopped");
  std::printf("listener=%s\n", state.listenerRunning ? "running" : "stopped");
  std::printf("status=%s\n", standin::StatusText(state.status).c_str());
  std::printf("charset=%s\n", state.characterSet.c_str());
  std::printf("log_mode=%s\n", state.archiveLogMode ? "ARCHIVELOG" : "NOARCHIVELOG");
  std::printf("archiver=%s\n", state.ArchiverStarted() ? "STARTED" : "STOPPED");
  std::printf("archive_dest=%s\n", state.ArchiveDestination().c_str());
  for (const std::string& file : state.ControlFiles()) {
    std::printf("control_file=%s\n", file.c_str());
  }
  for (const standin::LogGroup& group : state.groups) {
    for (const std::string& member : group.members) {
      std::printf("member=%d %s\n", group.number, member.c_str());
    }
  }
  return 0;
}
