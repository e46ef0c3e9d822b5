#include "instance.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>

#include "host_path.h"
#include "process_id.h"
#include "sql_text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace standin {

namespace {

// Joins texts with a separator (written out: GCC 12 at -O3 warns wrongly about
// "a ? b : c" + string).
std::string Join(const std::vector<std::string>& items, const std::string& separator) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) {
      out += separator;
    }
    out += items[i];
  }
  return out;
}

const char kSpfileHeader[] = "#STANDIN SERVER PARAMETER FILE";
const char kBadParameters[] = "ORA-01078: failure in processing system parameters";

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

std::string HomeOfStateFile(const std::string& oracleHome) {
  std::string home = oracleHome;
  while (!home.empty() && (home.back() == '\\' || home.back() == '/')) {
    home.pop_back();
  }
  return home;
}

bool IsTrue(const std::string& value) {
  return EqualNoCase(value, "TRUE");
}

bool IsPlainNumber(const std::string& value) {
  return !value.empty() &&
         std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::int64_t ControlFileCheckpoint(const std::string& content) {
  size_t at = content.find("CHECKPOINT ");
  if (at == std::string::npos) {
    return 0;
  }
  return std::atoll(content.c_str() + at + 11);
}

std::string ControlFileContent(const std::string& dbName, std::int64_t checkpoint) {
  return "STANDIN CONTROLFILE " + Upper(dbName) + "\r\nCHECKPOINT " + std::to_string(checkpoint) +
         "\r\n";
}

// The server writes its checkpoint into every control file when the database
// opens and when it closes cleanly: a copy taken while it was open no longer
// agrees with the others afterwards.
void AdvanceControlFiles(const InstanceState& state) {
  std::vector<std::string> files = state.ControlFiles();
  if (files.empty()) {
    return;
  }
  std::string content;
  ReadWhole(files.front(), content);
  std::string dbName = state.ParameterValue("db_name");
  std::string next =
      ControlFileContent(dbName.empty() ? state.sid : dbName, ControlFileCheckpoint(content) + 1);
  for (const std::string& file : files) {
    WriteWhole(file, next);
  }
}

bool ReadSpfileInto(const InstanceState& state, const std::string& path,
                    std::vector<Parameter>& parameters, std::vector<std::string>& errors) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines)) {
    errors = {kBadParameters, "ORA-01565: error in identifying file '" + path + "'",
              "ORA-27041: unable to open file"};
    return false;
  }
  if (lines.empty() || lines.front() != kSpfileHeader) {
    errors = {kBadParameters, "ORA-01565: error in identifying file '" + path + "'",
              "ORA-27046: file size is not a multiple of logical block size"};
    return false;
  }
  for (size_t i = 1; i < lines.size(); ++i) {
    Parameter parameter;
    if (!ParseParameterLine(lines[i], state.sid, parameter)) {
      continue;
    }
    if (!KnownParameterName(state, parameter.name)) {
      errors = {kBadParameters, "LRM-00101: unknown parameter name '" + parameter.name + "'"};
      return false;
    }
    SetParameter(parameters, parameter);
  }
  return true;
}

bool ReadTextParameterFile(const InstanceState& state, const std::string& path, int depth,
                           std::vector<Parameter>& parameters, std::string& spfileUsed,
                           std::vector<std::string>& errors) {
  std::vector<std::string> lines;
  if (depth > 16 || !ReadLines(path, lines)) {
    errors = {kBadParameters, "LRM-00109: could not open parameter file '" + path + "'"};
    return false;
  }
  for (const std::string& line : JoinContinuedLines(lines)) {
    Parameter parameter;
    if (!ParseParameterLine(line, state.sid, parameter)) {
      continue;
    }
    if (!KnownParameterName(state, parameter.name)) {
      errors = {kBadParameters, "LRM-00101: unknown parameter name '" + parameter.name + "'"};
      return false;
    }
    if (parameter.name == "ifile") {
      for (const std::string& file : parameter.values) {
        if (!ReadTextParameterFile(state, file, depth + 1, parameters, spfileUsed, errors)) {
          return false;
        }
      }
    } else if (parameter.name == "spfile") {
      if (parameter.values.empty() ||
          !ReadSpfileInto(state, parameter.values.front(), parameters, errors)) {
        return false;
      }
      spfileUsed = parameter.values.front();
      SetParameter(parameters, parameter);
    } else {
      SetParameter(parameters, parameter);
    }
  }
  return true;
}

std::string Quoted(const std::string& value) {
  if (IsPlainNumber(value) || EqualNoCase(value, "TRUE") || EqualNoCase(value, "FALSE")) {
    return value;
  }
  return "'" + value + "'";
}

// Character sets whose every character the wider one has too, as the server's
// own table of strict supersets says (a small part of it).
bool IsSuperset(const std::string& newSet, const std::string& oldSet) {
  if (newSet == oldSet) {
    return true;
  }
  static const char* const kAsciiBased[] = {
      "WE8ISO8859P1", "WE8ISO8859P15", "WE8MSWIN1252", "CL8MSWIN1251", "CL8ISO8859P5",
      "CL8KOI8R",     "EE8MSWIN1250",  "EE8ISO8859P2", "UTF8",         "AL32UTF8"};
  if (oldSet == "US7ASCII") {
    return std::find(std::begin(kAsciiBased), std::end(kAsciiBased), newSet) !=
           std::end(kAsciiBased);
  }
  return oldSet == "UTF8" && newSet == "AL32UTF8";
}

Outcome NotAvailable(const InstanceState& state) {
  Outcome outcome;
  outcome.Error("ORA-01034: ORACLE not available");
  if (state.Generation() >= 81) {
    outcome.Error("ORA-27101: shared memory realm does not exist");
  }
  return outcome;
}

Outcome Failure(const std::string& text) {
  Outcome outcome;
  outcome.Error(text);
  return outcome;
}

}  // namespace

bool Outcome::Ok() const {
  return std::none_of(items.begin(), items.end(), [](const OutcomeItem& i) { return i.isError; });
}

std::vector<std::string> Outcome::Errors() const {
  std::vector<std::string> errors;
  for (const OutcomeItem& item : items) {
    if (item.isError) {
      errors.push_back(item.text);
    }
  }
  return errors;
}

// ---- State -------------------------------------------------------------------

int InstanceState::Generation() const {
  if (!release.empty() && release[0] == '9') {
    return 92;
  }
  if (release.rfind("8.1", 0) == 0) {
    return 81;
  }
  return 80;
}

std::string InstanceState::Banner() const {
  if (!banner.empty()) {
    return banner;
  }
  const char* product = Generation() == 92   ? "Oracle9i"
                        : Generation() == 81 ? "Oracle8i"
                                             : "Oracle8";
  return std::string(product) + " Enterprise Edition Release " + release + " - Production";
}

const Parameter* InstanceState::FindParameter(const std::string& name) const {
  for (const Parameter& parameter : parameters) {
    if (parameter.name == Lower(name)) {
      return &parameter;
    }
  }
  return nullptr;
}

std::string InstanceState::ParameterValue(const std::string& name) const {
  const Parameter* parameter = FindParameter(name);
  if (parameter == nullptr) {
    if (Lower(name) == "log_archive_start") {
      return "FALSE";
    }
    return "";
  }
  std::vector<std::string> shown;
  for (const std::string& item : parameter->values) {
    shown.push_back(IsTrue(item) || EqualNoCase(item, "FALSE") ? Upper(item) : item);
  }
  return Join(shown, ", ");
}

std::vector<std::string> InstanceState::ControlFiles() const {
  const Parameter* parameter = FindParameter("control_files");
  if (parameter != nullptr && !parameter->values.empty()) {
    return parameter->values;
  }
  return {HomeOfStateFile(oracleHome) + "\\DATABASE\\CTL1" + sid + ".ORA"};
}

std::string InstanceState::ArchiveDestination() const {
  std::string dest1 = ParameterValue("log_archive_dest_1");
  if (Upper(dest1).rfind("LOCATION=", 0) == 0) {
    std::string location = dest1.substr(9);
    location.erase(std::remove(location.begin(), location.end(), '"'), location.end());
    return location;
  }
  std::string dest = ParameterValue("log_archive_dest");
  if (!dest.empty()) {
    return dest;
  }
  return HomeOfStateFile(oracleHome) + "\\RDBMS";
}

bool InstanceState::ArchiverStarted() const {
  return IsTrue(ParameterValue("log_archive_start"));
}

std::string StatusText(Status status) {
  switch (status) {
    case Status::Down:
      return "down";
    case Status::Started:
      return "started";
    case Status::Mounted:
      return "mounted";
    case Status::Open:
      return "open";
  }
  return "down";
}

bool ParseState(const std::vector<std::string>& lines, InstanceState& state, std::string& error) {
  state.groups.clear();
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
      "# stand-in Oracle instance (testbed/README.md)",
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
  for (const Parameter& parameter : state.parameters) {
    lines.push_back("param=" + parameter.name + "=" + Join(parameter.values, "|"));
  }
  if (!state.spfileInUse.empty()) {
    lines.push_back("spfile_in_use=" + state.spfileInUse);
  }
  lines.push_back("next_session=" + std::to_string(state.nextSession));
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

// ---- Parameter files -----------------------------------------------------------

std::vector<std::string> FormatParameterFile(const std::vector<Parameter>& parameters,
                                             bool serverForm) {
  std::vector<Parameter> sorted = parameters;
  std::sort(sorted.begin(), sorted.end(),
            [](const Parameter& a, const Parameter& b) { return a.name < b.name; });
  std::vector<std::string> lines;
  if (serverForm) {
    lines.push_back(kSpfileHeader);
  }
  for (const Parameter& parameter : sorted) {
    if (parameter.name == "spfile" || parameter.name == "ifile") {
      continue;
    }
    std::vector<std::string> quoted;
    for (const std::string& value : parameter.values) {
      quoted.push_back(Quoted(value));
    }
    lines.push_back("*." + parameter.name + "=" + Join(quoted, ","));
  }
  return lines;
}

std::string DefaultSpfilePath(const InstanceState& state) {
  return HomeOfStateFile(state.oracleHome) + "\\DATABASE\\spfile" + state.sid + ".ora";
}

namespace {

// 8.1 and later: the old single destination and the numbered ones exclude
// each other.
bool DestinationsAgree(const InstanceState& state, const std::vector<Parameter>& parameters,
                       std::vector<std::string>& errors) {
  if (state.Generation() < 81) {
    return true;
  }
  auto set = [&parameters](const std::string& name) {
    for (const Parameter& parameter : parameters) {
      if (parameter.name == name && !parameter.values.empty()) {
        return true;
      }
    }
    return false;
  };
  if (!set("log_archive_dest") && !set("log_archive_duplex_dest")) {
    return true;
  }
  for (int n = 1; n <= 10; ++n) {
    if (set("log_archive_dest_" + std::to_string(n))) {
      errors = {kBadParameters, "ORA-16019: cannot use LOG_ARCHIVE_DEST_" + std::to_string(n) +
                                    " with LOG_ARCHIVE_DEST or LOG_ARCHIVE_DUPLEX_DEST"};
      return false;
    }
  }
  return true;
}

}  // namespace

bool ReadStartupParameters(const InstanceState& state, std::vector<Parameter>& parameters,
                           std::string& spfileUsed, std::vector<std::string>& errors) {
  parameters.clear();
  spfileUsed.clear();
  std::string database = HomeOfStateFile(state.oracleHome) + "\\DATABASE\\";
  if (state.Generation() >= 92) {
    for (const std::string& name : {"spfile" + state.sid + ".ora", std::string("spfile.ora")}) {
      if (FileExists(database + name)) {
        if (!ReadSpfileInto(state, database + name, parameters, errors)) {
          return false;
        }
        spfileUsed = database + name;
        return DestinationsAgree(state, parameters, errors);
      }
    }
  }
  return ReadTextParameterFile(state, database + "init" + state.sid + ".ora", 0, parameters,
                               spfileUsed, errors) &&
         DestinationsAgree(state, parameters, errors);
}

// ---- Startup and shutdown ------------------------------------------------------

Outcome Startup(InstanceState& state, StartStage stage, bool restrict, int ownSession) {
  if (state.status != Status::Down) {
    return Failure("ORA-01081: cannot start already-running ORACLE - shut it down first");
  }
  if (!state.serviceRunning) {
    return Failure("ORA-12560: TNS:protocol adapter error");
  }
  std::vector<Parameter> parameters;
  std::string spfileUsed;
  std::vector<std::string> errors;
  if (!ReadStartupParameters(state, parameters, spfileUsed, errors)) {
    Outcome outcome;
    for (const std::string& error : errors) {
      outcome.Error(error);
    }
    return outcome;
  }
  Outcome outcome;
  state.sessions.erase(
      std::remove_if(state.sessions.begin(), state.sessions.end(),
                     [ownSession](const SessionEntry& s) { return s.id != ownSession; }),
      state.sessions.end());
  state.parameters = parameters;
  state.spfileInUse = spfileUsed;
  state.status = Status::Started;
  state.restricted = restrict;
  state.incarnation++;
  outcome.Add(Event::InstanceStarted);
  if (stage == StartStage::Nomount) {
    return outcome;
  }
  Outcome mount = MountDatabase(state);
  outcome.Append(mount);
  if (!mount.Ok() || stage == StartStage::Mount) {
    return outcome;
  }
  outcome.Append(OpenDatabase(state));
  return outcome;
}

Outcome MountDatabase(InstanceState& state) {
  if (state.status == Status::Down) {
    return NotAvailable(state);
  }
  if (state.status != Status::Started) {
    return Failure("ORA-01100: database already mounted");
  }
  std::vector<std::string> files = state.ControlFiles();
  std::string first;
  for (size_t i = 0; i < files.size(); ++i) {
    std::string content;
    if (!FileExists(files[i]) || !ReadWhole(files[i], content) ||
        content.rfind("STANDIN CONTROLFILE", 0) != 0) {
      return Failure("ORA-00205: error in identifying controlfile, check alert log for more info");
    }
    if (i == 0) {
      first = content;
    } else if (content != first) {
      // Copies from different moments: the server names the one that disagrees.
      return Failure("ORA-00214: controlfile '" + files.front() + "' version " +
                     std::to_string(ControlFileCheckpoint(first)) + " inconsistent with file '" +
                     files[i] + "' version " + std::to_string(ControlFileCheckpoint(content)));
    }
  }
  state.status = Status::Mounted;
  Outcome outcome;
  outcome.Add(Event::DatabaseMounted);
  return outcome;
}

Outcome OpenDatabase(InstanceState& state) {
  if (state.status == Status::Down) {
    return NotAvailable(state);
  }
  if (state.status == Status::Started) {
    return Failure("ORA-01507: database not mounted");
  }
  if (state.status == Status::Open) {
    return Failure("ORA-01531: a database already open by the instance");
  }
  if (state.HasFault("open_fails")) {
    Outcome outcome;
    outcome.Error("ORA-01157: cannot identify/lock data file 1 - see DBWR trace file");
    outcome.Error("ORA-01110: data file 1: '" + HomeOfStateFile(state.oracleHome) +
                  "\\DATABASE\\SYSTEM01.DBF'");
    return outcome;
  }
  state.status = Status::Open;
  state.needsRecovery = false;
  AdvanceControlFiles(state);
  Outcome outcome;
  outcome.Add(Event::DatabaseOpened);
  return outcome;
}

Outcome Shutdown(InstanceState& state, const std::string& mode, int ownSession) {
  if (state.status == Status::Down) {
    return NotAvailable(state);
  }
  Outcome outcome;
  if (mode == "abort") {
    state.needsRecovery = state.needsRecovery || state.status == Status::Open;
  } else {
    if (state.status == Status::Open) {
      AdvanceControlFiles(state);
      outcome.Add(Event::DatabaseClosed);
    } else if (state.status == Status::Mounted) {
      outcome.Error("ORA-01109: database not open");
    }
    if (state.status == Status::Started) {
      outcome.Error("ORA-01507: database not mounted");
    } else {
      outcome.Add(Event::DatabaseDismounted);
    }
  }
  // Everyone else is disconnected; the foreign session of the knob does not
  // come back by itself.
  state.sessions.erase(
      std::remove_if(state.sessions.begin(), state.sessions.end(),
                     [ownSession](const SessionEntry& s) { return s.id != ownSession; }),
      state.sessions.end());
  state.faults.erase("other_session");
  outcome.Add(Event::InstanceShutDown);
  state.status = Status::Down;
  state.restricted = false;
  state.spfileInUse.clear();
  state.incarnation++;
  return outcome;
}

// ---- Statements ----------------------------------------------------------------

namespace {

std::string NotExclusive(const InstanceState& state) {
  return state.Generation() >= 92
             ? "ORA-01126: database must be mounted in this instance and not open in any instance"
             : "ORA-01126: database must be mounted EXCLUSIVE and not open for this operation";
}

// Parameters ALTER SYSTEM may change in the running instance.
bool Dynamic(const InstanceState& state, const std::string& name) {
  if (state.Generation() < 81) {
    return false;
  }
  return name == "job_queue_processes" || name == "log_archive_dest" ||
         name.rfind("log_archive_dest_", 0) == 0;
}

// ALTER SYSTEM SET name=value [SCOPE=MEMORY|SPFILE|BOTH]: in force, and in the
// server parameter file the instance started from unless SCOPE=MEMORY (9.2;
// 8.x knows no SCOPE and no server parameter file).
Outcome AlterSystemSet(InstanceState& state, const std::string& text) {
  static const std::regex kSet(
      "^ALTER SYSTEM SET ([A-Z0-9_]+)=('(?:[^']|'')*'|[^ ]+)(?: SCOPE=([A-Z]+))?$");
  std::smatch m;
  if (!std::regex_match(text, m, kSet)) {
    return Failure("ORA-02065: illegal option for ALTER SYSTEM");
  }
  std::string name = Lower(m[1].str());
  std::string raw = m[2].str();
  std::string value =
      raw.size() >= 2 && raw.front() == '\'' ? UnquoteLiteral(raw.substr(1, raw.size() - 2)) : raw;
  std::string scope = m[3].matched ? m[3].str() : "";
  if (!KnownParameterName(state, name) || name == "ifile" || name == "spfile") {
    return Failure("ORA-02065: illegal option for ALTER SYSTEM");
  }
  if (!scope.empty() && state.Generation() < 92) {
    return Failure("ORA-02065: illegal option for ALTER SYSTEM");
  }
  if (scope.empty()) {
    scope = state.spfileInUse.empty() ? "MEMORY" : "BOTH";
  }
  if (scope != "MEMORY" && scope != "SPFILE" && scope != "BOTH") {
    return Failure("ORA-02065: illegal option for ALTER SYSTEM");
  }
  if (scope != "MEMORY" && state.spfileInUse.empty()) {
    return Failure("ORA-32001: write to SPFILE requested but no SPFILE specified at startup");
  }
  if (scope != "SPFILE" && !Dynamic(state, name)) {
    return Failure("ORA-02095: specified initialization parameter cannot be modified");
  }
  Parameter parameter{name,
                      value.empty() ? std::vector<std::string>{} : std::vector<std::string>{value}};
  if (scope != "SPFILE") {
    if (name == "log_archive_dest" && !value.empty()) {
      for (int n = 1; n <= 10; ++n) {
        if (!state.ParameterValue("log_archive_dest_" + std::to_string(n)).empty()) {
          return Failure("ORA-16018: cannot use LOG_ARCHIVE_DEST with LOG_ARCHIVE_DEST_n");
        }
      }
    }
    if (name.rfind("log_archive_dest_", 0) == 0 && !value.empty() &&
        !state.ParameterValue("log_archive_dest").empty()) {
      return Failure("ORA-16019: cannot use " + Upper(name) +
                     " with LOG_ARCHIVE_DEST or LOG_ARCHIVE_DUPLEX_DEST");
    }
  }
  if (scope != "MEMORY") {
    std::vector<Parameter> stored;
    std::vector<std::string> errors;
    if (!ReadSpfileInto(state, state.spfileInUse, stored, errors)) {
      return Failure("ORA-27041: unable to open file");
    }
    SetParameter(stored, parameter);
    if (!WriteLines(state.spfileInUse, FormatParameterFile(stored, true))) {
      return Failure("ORA-27040: file create error, unable to create file");
    }
  }
  if (scope != "SPFILE") {
    SetParameter(state.parameters, parameter);
  }
  return Outcome();
}

}  // namespace

Outcome RunStatement(InstanceState& state, const std::string& sql, Feedback& feedback,
                     bool& recognised, int ownSession) {
  feedback = Feedback::None;
  recognised = true;
  std::string text = NormalizeSql(sql);
  std::smatch m;
  static const std::regex kCreatePfile("^CREATE PFILE='((?:[^']|'')*)' FROM SPFILE$");
  static const std::regex kCreateSpfile("^CREATE SPFILE FROM PFILE='((?:[^']|'')*)'$");
  bool createPfile = std::regex_match(text, m, kCreatePfile);
  if (createPfile || std::regex_match(text, m, kCreateSpfile)) {
    if (state.Generation() < 92) {
      return Failure("ORA-00901: invalid CREATE command");
    }
    std::string path = UnquoteLiteral(m[1].str());
    std::string spfile = DefaultSpfilePath(state);
    std::vector<Parameter> parameters;
    std::vector<std::string> errors;
    Outcome outcome;
    if (createPfile) {
      if (!FileExists(spfile)) {
        // No server parameter file in the default place: the server names the
        // file by its pattern.
        outcome.Error(
            "ORA-01565: error in identifying file "
            "'%ORACLE_HOME%\\DATABASE\\SPFILE%ORACLE_SID%.ORA'");
        outcome.Error("ORA-27041: unable to open file");
        outcome.Error("OSD-04002: unable to open file");
        outcome.Error("O/S-Error: (OS 2) The system cannot find the file specified.");
        return outcome;
      }
      if (!ReadSpfileInto(state, spfile, parameters, errors)) {
        outcome.Error(errors[1]);
        outcome.Error(errors[2]);
        return outcome;
      }
      if (!WriteLines(path, FormatParameterFile(parameters, false))) {
        outcome.Error("ORA-27040: file create error, unable to create file");
        return outcome;
      }
    } else {
      if (state.status != Status::Down && EqualNoCase(state.spfileInUse, spfile)) {
        return Failure("ORA-32002: cannot create SPFILE already being used by the instance");
      }
      std::string unused;
      if (!ReadTextParameterFile(state, path, 0, parameters, unused, errors)) {
        for (const std::string& error : errors) {
          outcome.Error(error);
        }
        return outcome;
      }
      if (!WriteLines(spfile, FormatParameterFile(parameters, true))) {
        outcome.Error("ORA-27040: file create error, unable to create file");
        return outcome;
      }
    }
    feedback = Feedback::FileCreated;
    return outcome;
  }

  static const std::regex kCharacterSet("^ALTER DATABASE CHARACTER SET ([A-Z0-9_]+)$");
  static const std::regex kAddMember(
      "^ALTER DATABASE ADD LOGFILE MEMBER ((?:,?'(?:[^']|'')*')+) TO GROUP ([0-9]+)$");
  static const std::regex kAlterSystemSet("^ALTER SYSTEM SET .*$");
  bool known =
      text == "ALTER DATABASE ARCHIVELOG" || text == "ALTER DATABASE NOARCHIVELOG" ||
      text == "ALTER DATABASE OPEN" || text == "ALTER DATABASE MOUNT" ||
      text == "ALTER SYSTEM SWITCH LOGFILE" || text == "ALTER SYSTEM ENABLE RESTRICTED SESSION" ||
      text == "ALTER SYSTEM DISABLE RESTRICTED SESSION" || std::regex_match(text, kCharacterSet) ||
      std::regex_match(text, kAddMember) || std::regex_match(text, kAlterSystemSet);
  if (!known) {
    recognised = false;
    return Outcome();
  }
  if (state.status == Status::Down) {
    return NotAvailable(state);
  }
  bool mounted = state.status == Status::Mounted || state.status == Status::Open;
  if (text == "ALTER DATABASE ARCHIVELOG" || text == "ALTER DATABASE NOARCHIVELOG") {
    if (!mounted) {
      return Failure("ORA-01507: database not mounted");
    }
    if (state.status != Status::Mounted) {
      return Failure(NotExclusive(state));
    }
    if (state.needsRecovery && text == "ALTER DATABASE ARCHIVELOG") {
      return Failure("ORA-00265: instance recovery required, cannot set ARCHIVELOG mode");
    }
    state.archiveLogMode = text == "ALTER DATABASE ARCHIVELOG";
    feedback = Feedback::DatabaseAltered;
    return Outcome();
  }
  if (text == "ALTER DATABASE OPEN" || text == "ALTER DATABASE MOUNT") {
    Outcome outcome = text == "ALTER DATABASE OPEN" ? OpenDatabase(state) : MountDatabase(state);
    if (outcome.Ok()) {
      outcome.items.clear();
      feedback = Feedback::DatabaseAltered;
    }
    return outcome;
  }
  if (text == "ALTER SYSTEM ENABLE RESTRICTED SESSION" ||
      text == "ALTER SYSTEM DISABLE RESTRICTED SESSION") {
    state.restricted = text == "ALTER SYSTEM ENABLE RESTRICTED SESSION";
    feedback = Feedback::SystemAltered;
    return Outcome();
  }
  if (std::regex_match(text, kAlterSystemSet)) {
    Outcome outcome = AlterSystemSet(state, text);
    if (outcome.Ok()) {
      feedback = Feedback::SystemAltered;
    }
    return outcome;
  }
  if (text == "ALTER SYSTEM SWITCH LOGFILE") {
    if (state.status != Status::Open) {
      return Failure("ORA-01109: database not open");
    }
    state.logSequence++;
    feedback = Feedback::SystemAltered;
    return Outcome();
  }
  if (std::regex_match(text, m, kCharacterSet)) {
    if (!mounted) {
      return Failure("ORA-01507: database not mounted");
    }
    if (state.status != Status::Open) {
      return Failure("ORA-01109: database not open");
    }
    if (!state.restricted) {
      return Failure("ORA-12719: operation requires database is in RESTRICTED mode");
    }
    if (OtherSessionConnected(state, ownSession)) {
      return Failure("ORA-12721: operation cannot execute when other sessions are active");
    }
    std::string newSet = m[1].str();
    if (state.HasFault("charset_refused") || !IsSuperset(newSet, state.characterSet)) {
      return Failure("ORA-12712: new character set must be a superset of old character set");
    }
    state.characterSet = newSet;
    feedback = Feedback::DatabaseAltered;
    return Outcome();
  }
  if (std::regex_match(text, m, kAddMember)) {
    if (!mounted) {
      return Failure("ORA-01507: database not mounted");
    }
    int number = std::atoi(m[2].str().c_str());
    auto group = std::find_if(state.groups.begin(), state.groups.end(),
                              [number](const LogGroup& g) { return g.number == number; });
    if (group == state.groups.end()) {
      return Failure("ORA-01185: logfile group number " + std::to_string(number) + " is invalid");
    }
    static const std::regex kLiteral("'((?:[^']|'')*)'");
    std::string list = m[1].str();
    std::vector<std::string> paths;
    for (std::sregex_iterator it(list.begin(), list.end(), kLiteral), end; it != end; ++it) {
      paths.push_back(UnquoteLiteral((*it)[1].str()));
    }
    for (const std::string& path : paths) {
      for (const LogGroup& g : state.groups) {
        for (const std::string& member : g.members) {
          if (EqualNoCase(member, path)) {
            return Failure("ORA-01577: cannot add log file '" + path +
                           "' - file already part of database");
          }
        }
      }
      if (FileExists(path) || !DirectoryExists(WindowsDirectory(path)) ||
          !WriteWhole(path, "STANDIN REDO LOG MEMBER GROUP " + std::to_string(number) + "\r\n")) {
        Outcome outcome;
        outcome.Error("ORA-00301: error in adding log file '" + path +
                      "' - file cannot be created");
        outcome.Error("ORA-27038: skgfrcre: file exists");
        if (!FileExists(path)) {
          outcome.items.back().text = "OSD-04002: unable to open file";
        }
        return outcome;
      }
      group->members.push_back(path);
    }
    feedback = Feedback::DatabaseAltered;
    return Outcome();
  }
  recognised = false;
  return Outcome();
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, separator)) {
    parts.push_back(part);
  }
  return parts;
}

}  // namespace standin
