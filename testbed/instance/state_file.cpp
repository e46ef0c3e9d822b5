// The instance's state file beside its Oracle home: the "key=value" lines read
// and written, and every change made under the instance's lock so that the
// processes touching it (client library, utilities, services) take turns.
#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "host_path.h"
#include "instance.h"
#include "instance_internal.h"
#include "process_id.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace standin {

namespace {

// Held for the life of one read-change-write of the state file.
class FileLock {
 public:
  explicit FileLock(const std::string& hostPath) {
#ifdef _WIN32
    // A handle opened without sharing is the lock: a second opener gets a
    // sharing violation until the first closes it (or its process ends).
    for (int tries = 0; tries < 60000 / 5; ++tries) {
      handle_ = CreateFileA(hostPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle_ != INVALID_HANDLE_VALUE) {
        return;
      }
      if (GetLastError() != ERROR_SHARING_VIOLATION && GetLastError() != ERROR_ACCESS_DENIED) {
        return;
      }
      Sleep(5);
    }
#else
    fd_ = open(hostPath.c_str(), O_RDWR | O_CREAT, 0666);
    if (fd_ >= 0 && flock(fd_, LOCK_EX) != 0) {
      close(fd_);
      fd_ = -1;
    }
#endif
  }
  ~FileLock() {
#ifdef _WIN32
    if (handle_ != INVALID_HANDLE_VALUE) {
      CloseHandle(handle_);
    }
#else
    if (fd_ >= 0) {
      flock(fd_, LOCK_UN);
      close(fd_);
    }
#endif
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool Held() const {
#ifdef _WIN32
    return handle_ != INVALID_HANDLE_VALUE;
#else
    return fd_ >= 0;
#endif
  }

 private:
#ifdef _WIN32
  HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
  int fd_ = -1;
#endif
};

}  // namespace

bool ParseState(const std::vector<std::string>& lines, InstanceState& state, std::string& error) {
  state.groups.clear();
  state.unarchived.clear();
  state.parameters.clear();
  state.faults.clear();
  state.sessions.clear();
  for (const std::string& raw : lines) {
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') {
      continue;
    }
    size_t equals = line.find('=');
    if (equals == std::string::npos) {
      error = "not a key=value line: " + line;
      return false;
    }
    std::string key = Trim(line.substr(0, equals));
    std::string value = Trim(line.substr(equals + 1));
    if (key == "sid") {
      state.sid = value;
    } else if (key == "home") {
      state.oracleHome = value;
    } else if (key == "release") {
      state.release = value;
    } else if (key == "banner") {
      state.banner = value;
    } else if (key == "password") {
      state.password = value;
    } else if (key == "service") {
      state.serviceRunning = value == "running";
    } else if (key == "service_start") {
      state.serviceStart = value;
    } else if (key == "status") {
      if (value == "down") {
        state.status = Status::Down;
      } else if (value == "started") {
        state.status = Status::Started;
      } else if (value == "mounted") {
        state.status = Status::Mounted;
      } else if (value == "open") {
        state.status = Status::Open;
      } else {
        error = "unknown status " + value;
        return false;
      }
    } else if (key == "restricted") {
      state.restricted = value == "1";
    } else if (key == "log_mode") {
      state.archiveLogMode = value == "ARCHIVELOG";
    } else if (key == "needs_recovery") {
      state.needsRecovery = value == "1";
    } else if (key == "charset") {
      state.characterSet = Upper(value);
    } else if (key == "incarnation") {
      state.incarnation = std::strtoull(value.c_str(), nullptr, 10);
    } else if (key == "log_sequence") {
      state.logSequence = std::atoll(value.c_str());
    } else if (key == "group") {
      // group=NUMBER BYTES MEMBER|MEMBER...
      std::istringstream in(value);
      LogGroup group;
      std::string members;
      in >> group.number >> group.bytes;
      std::getline(in, members);
      group.members = Split(Trim(members), '|');
      if (group.number <= 0 || group.members.empty()) {
        error = "bad group line: " + line;
        return false;
      }
      state.groups.push_back(group);
    } else if (key == "unarchived") {
      // unarchived=GROUP SEQUENCE: switched out, waiting to be archived
      std::istringstream in(value);
      PendingArchive pending;
      in >> pending.group >> pending.sequence;
      if (pending.group <= 0 || pending.sequence <= 0) {
        error = "bad unarchived line: " + line;
        return false;
      }
      state.unarchived.push_back(pending);
    } else if (key == "shutdown_waiting") {
      state.shutdownWaitingSession = std::atoi(value.c_str());
    } else if (key == "param") {
      // param=name=value|value...
      size_t inner = value.find('=');
      if (inner == std::string::npos) {
        error = "bad param line: " + line;
        return false;
      }
      state.parameters.push_back(
          {Lower(Trim(value.substr(0, inner))), Split(value.substr(inner + 1), '|')});
    } else if (key == "session") {
      // session=ID PROCESS PROGRAM [transaction]
      std::istringstream in(value);
      SessionEntry session;
      std::string flag;
      in >> session.id >> session.processId >> session.program >> flag;
      session.transaction = flag == "transaction";
      if (session.id <= 0 || session.program.empty()) {
        error = "bad session line: " + line;
        return false;
      }
      state.sessions.push_back(session);
    } else if (key == "next_session") {
      state.nextSession = std::atoi(value.c_str());
    } else if (key == "listener") {
      state.listenerRunning = value == "running";
    } else if (key == "oraclestart_start") {
      state.startServiceStart = value;
    } else if (key == "spfile_in_use") {
      state.spfileInUse = value;
    } else if (key == "fault") {
      size_t blank = value.find(' ');
      state.faults[value.substr(0, blank)] =
          blank == std::string::npos ? "" : Trim(value.substr(blank + 1));
    } else {
      error = "unknown key " + key;
      return false;
    }
  }
  if (state.sid.empty()) {
    error = "no sid";
    return false;
  }
  return true;
}

std::vector<std::string> FormatState(const InstanceState& state) {
  std::vector<std::string> lines = {
      "# stand-in Oracle instance (testbed/instance/README.md)",
      "sid=" + state.sid,
      "release=" + state.release,
  };
  if (!state.banner.empty()) {
    lines.push_back("banner=" + state.banner);
  }
  lines.push_back("password=" + state.password);
  lines.push_back(std::string("service=") + (state.serviceRunning ? "running" : "stopped"));
  lines.push_back("service_start=" + state.serviceStart);
  lines.push_back("oraclestart_start=" + state.startServiceStart);
  lines.push_back(std::string("listener=") + (state.listenerRunning ? "running" : "stopped"));
  lines.push_back("status=" + StatusText(state.status));
  lines.push_back(std::string("restricted=") + (state.restricted ? "1" : "0"));
  lines.push_back(std::string("log_mode=") +
                  (state.archiveLogMode ? "ARCHIVELOG" : "NOARCHIVELOG"));
  lines.push_back(std::string("needs_recovery=") + (state.needsRecovery ? "1" : "0"));
  lines.push_back("charset=" + state.characterSet);
  lines.push_back("incarnation=" + std::to_string(state.incarnation));
  lines.push_back("log_sequence=" + std::to_string(state.logSequence));
  for (const LogGroup& group : state.groups) {
    lines.push_back("group=" + std::to_string(group.number) + " " + std::to_string(group.bytes) +
                    " " + Join(group.members, "|"));
  }
  for (const PendingArchive& pending : state.unarchived) {
    lines.push_back("unarchived=" + std::to_string(pending.group) + " " +
                    std::to_string(pending.sequence));
  }
  for (const Parameter& parameter : state.parameters) {
    lines.push_back("param=" + parameter.name + "=" + Join(parameter.values, "|"));
  }
  if (!state.spfileInUse.empty()) {
    lines.push_back("spfile_in_use=" + state.spfileInUse);
  }
  lines.push_back("next_session=" + std::to_string(state.nextSession));
  if (state.shutdownWaitingSession != 0) {
    lines.push_back("shutdown_waiting=" + std::to_string(state.shutdownWaitingSession));
  }
  for (const SessionEntry& session : state.sessions) {
    lines.push_back("session=" + std::to_string(session.id) + " " +
                    std::to_string(session.processId) + " " + session.program +
                    (session.transaction ? " transaction" : ""));
  }
  for (const auto& [knob, argument] : state.faults) {
    std::string line = "fault=" + knob;
    if (!argument.empty()) {
      line += " " + argument;
    }
    lines.push_back(line);
  }
  return lines;
}

std::string StateFilePath(const std::string& oracleHome, const std::string& sid) {
  return HomeOfStateFile(oracleHome) + "\\DATABASE\\standin_" + Upper(sid) + ".state";
}

bool StateExists(const std::string& oracleHome, const std::string& sid) {
  return FileExists(StateFilePath(oracleHome, sid));
}

bool WithState(const std::string& oracleHome, const std::string& sid,
               const std::function<bool(InstanceState&)>& change, std::string& error) {
  std::string path = StateFilePath(oracleHome, sid);
  if (!FileExists(path)) {
    error = "no instance state " + path;
    return false;
  }
  FileLock lock(HostPath(path + ".lock"));
  if (!lock.Held()) {
    error = "cannot lock " + path;
    return false;
  }
  std::vector<std::string> lines;
  InstanceState state;
  if (!ReadLines(path, lines) || !ParseState(lines, state, error)) {
    error = path + ": " + error;
    return false;
  }
  state.oracleHome = HomeOfStateFile(oracleHome);
  // A session whose process has ended is gone.
  state.sessions.erase(
      std::remove_if(state.sessions.begin(), state.sessions.end(),
                     [](const SessionEntry& session) { return !ProcessAlive(session.processId); }),
      state.sessions.end());
  // A waiting shutdown whose utility has gone waits no more.
  if (!SessionConnected(state, state.shutdownWaitingSession)) {
    state.shutdownWaitingSession = 0;
  }
  if (!change(state)) {
    return true;
  }
  if (!WriteLines(path, FormatState(state))) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool ReadState(const std::string& oracleHome, const std::string& sid, InstanceState& state,
               std::string& error) {
  return WithState(
      oracleHome, sid,
      [&state](InstanceState& current) {
        state = current;
        return false;
      },
      error);
}

bool WriteNewState(const InstanceState& state, std::string& error) {
  std::string path = StateFilePath(state.oracleHome, state.sid);
  FileLock lock(HostPath(path + ".lock"));
  if (!lock.Held() || !WriteLines(path, FormatState(state))) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace standin
