// One simulated Oracle instance: its state on disk beside its Oracle home, read
// and changed under a lock by every process that touches it, and what the
// server does on startup, shutdown and the ALTER / CREATE statements the
// utilities send. Output texts are the utilities' business (utility.h); this
// says what happened, as events and ORA- error lines.
//
// State file: OracleHome\DATABASE\standin_<SID>.state, one "key=value" a line
// (format in testbed/instance/README.md). Lock: the same name with ".lock", held open
// exclusively (Windows) or with flock (native) for the length of one change.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace standin {

enum class Status { Down, Started, Mounted, Open };

struct LogGroup {
  int number = 0;
  std::int64_t bytes = 0;
  std::vector<std::string> members;
};

// A parameter in force: name in lower case, its values without quotes.
struct Parameter {
  std::string name;
  std::vector<std::string> values;
};

// An online group switched out in ARCHIVELOG mode that has not been archived
// yet, and the log sequence it holds (the archive file is named by it).
struct PendingArchive {
  int group = 0;
  std::int64_t sequence = 0;
};

// A connected session: the process it belongs to (it is gone once that process
// has ended), what opened it, and whether it is in a transaction.
struct SessionEntry {
  int id = 0;
  long processId = 0;
  std::string program;  // "client" (the client library) or "utility"
  bool transaction = false;
};

struct InstanceState {
  std::string sid;
  std::string oracleHome;  // Windows path; not stored, set from where the file was found
  std::string release = "9.2.0.1.0";
  std::string banner;  // empty: the release's usual banner
  std::string password = "change_on_install";
  bool serviceRunning = true;
  std::string serviceStart =
      "open";  // what starting OracleService<SID> does: open, mount, nomount, none
  Status status = Status::Down;
  bool restricted = false;
  bool archiveLogMode = false;
  bool needsRecovery = false;  // shut down by abort (or a stopped service) while open
  std::string characterSet = "WE8ISO8859P1";
  std::uint64_t incarnation = 1;
  std::int64_t logSequence = 1;
  std::vector<LogGroup> groups;
  // Groups switched out that wait to be archived, oldest first. The current
  // group among them means a log switch waits for the archiver.
  std::vector<PendingArchive> unarchived;
  std::vector<Parameter> parameters;          // in force while started
  std::string spfileInUse;                    // the server parameter file read at startup, if any
  std::map<std::string, std::string> faults;  // knob -> argument (may be empty)
  std::vector<SessionEntry> sessions;         // connected now (dead processes left out)
  int nextSession = 1;
  // The session whose SHUTDOWN NORMAL / TRANSACTIONAL is waiting (0: none):
  // new logons are refused meanwhile.
  int shutdownWaitingSession = 0;
  bool listenerRunning = true;  // the home's listener service
  // What starting OracleStart<SID> does (8.0: it opens the database the
  // instance service has only started the process of): open, mount, nomount, none.
  std::string startServiceStart = "open";
  std::vector<std::string> unknownLines;  // kept as they were

  // 80, 81 or 92 from the release text.
  int Generation() const;
  std::string Banner() const;
  bool HasFault(const std::string& knob) const { return faults.count(knob) != 0; }
  const Parameter* FindParameter(const std::string& name) const;
  // v$parameter's VALUE: the values joined by ", "; empty when not set.
  std::string ParameterValue(const std::string& name) const;
  // The control files the instance mounts (control_files, or the default).
  std::vector<std::string> ControlFiles() const;
  // What ARCHIVE LOG LIST shows as the archive destination.
  std::string ArchiveDestination() const;
  // log_archive_start in force.
  bool ArchiverStarted() const;
  // v$instance.archiver: STOPPED, STARTED, or FAILED when it is started but
  // cannot write to its destination.
  std::string ArchiverStatus() const;
  // ARCHIVELOG mode with a log switch waiting for the archiver: the instance
  // cannot write redo, only SYSDBA / INTERNAL may connect.
  bool ArchiverStuck() const;
};

std::string StatusText(Status status);
bool ParseState(const std::vector<std::string>& lines, InstanceState& state, std::string& error);
std::vector<std::string> FormatState(const InstanceState& state);

std::string StateFilePath(const std::string& oracleHome, const std::string& sid);
bool StateExists(const std::string& oracleHome, const std::string& sid);

// Reads the state under the instance's lock, calls change, and writes the state
// back when change returns true. False (with a reason) when there is no state
// file or it cannot be read or written.
bool WithState(const std::string& oracleHome, const std::string& sid,
               const std::function<bool(InstanceState&)>& change, std::string& error);
// Reads the state (under the lock) without changing it.
bool ReadState(const std::string& oracleHome, const std::string& sid, InstanceState& state,
               std::string& error);
// Writes a whole new state file (provisioning, native scenario trees).
bool WriteNewState(const InstanceState& state, std::string& error);

// ---- What the server does ------------------------------------------------------

enum class Event {
  InstanceStarted,
  DatabaseMounted,
  DatabaseOpened,
  DatabaseClosed,
  DatabaseDismounted,
  InstanceShutDown
};

// In the order the utility prints them: an event, or an error line (ORA-, and
// LRM- under ORA-01078).
struct OutcomeItem {
  bool isError = false;
  Event event = Event::InstanceStarted;
  std::string text;
};

struct Outcome {
  std::vector<OutcomeItem> items;
  // The request waits for the archiver (a log switch into a group that has
  // not been archived yet): it completes once the log sequence moves on.
  bool waiting = false;
  void Add(Event event) { items.push_back({false, event, ""}); }
  void Error(const std::string& text) { items.push_back({true, Event::InstanceStarted, text}); }
  void Append(const Outcome& other) {
    items.insert(items.end(), other.items.begin(), other.items.end());
  }
  bool Ok() const;
  std::vector<std::string> Errors() const;
};

enum class StartStage { Nomount, Mount, Open };

// Reads the parameters the way the server does: for 9.2 spfile<SID>.ora (then
// spfile.ora) in OracleHome\DATABASE first, else init<SID>.ora there, following
// IFILE and SPFILE=; every name must be one the release knows, and 8.1 and
// later refuse LOG_ARCHIVE_DEST beside LOG_ARCHIVE_DEST_n.
bool ReadStartupParameters(const InstanceState& state, std::vector<Parameter>& parameters,
                           std::string& spfileUsed, std::vector<std::string>& errors);

// Sessions of the instance's earlier life are gone (all but ownSession, the
// caller's own, which stays attached to the new instance).
Outcome Startup(InstanceState& state, StartStage stage, bool restrict, int ownSession = 0);
// mode: normal, immediate, transactional, abort. Disconnects every session but
// ownSession (0: none), the foreign one of the other_session knob included.
// Whether a normal or transactional shutdown must wait first is
// ShutdownMustWait's question: this one does not wait.
Outcome Shutdown(InstanceState& state, const std::string& mode, int ownSession = 0);
// Normal waits while any other session is connected, transactional while any
// other session is in a transaction; immediate and abort never wait.
bool ShutdownMustWait(const InstanceState& state, const std::string& mode, int ownSession);
// Another session than ownSession connected (the other_session knob's too).
bool OtherSessionConnected(const InstanceState& state, int ownSession);

// Sessions: opened by a logon in the calling process, closed by its logoff.
int OpenSession(InstanceState& state, const std::string& program);
void CloseSession(InstanceState& state, int id);
bool SessionConnected(const InstanceState& state, int id);
Outcome MountDatabase(InstanceState& state);
Outcome OpenDatabase(InstanceState& state);

// The statements the utilities pass on to the server (SQL text without the
// final ';'). Success: the kind of feedback ("Database altered.", "System
// altered.", "File created.", or "Statement processed." in Server Manager is
// the utility's choice); errors in outcome.errors. recognised is false for a
// statement that is none of these.
enum class Feedback { None, DatabaseAltered, SystemAltered, FileCreated };
Outcome RunStatement(InstanceState& state, const std::string& sql, Feedback& feedback,
                     bool& recognised, int ownSession = 0);

// Writes the server parameter file in the stand-in's own text form.
std::vector<std::string> FormatParameterFile(const std::vector<Parameter>& parameters,
                                             bool serverForm);
// One line of the stand-in's server parameter file ("*.name=value"): false for
// a blank or comment line, or one for another SID.
// The name comes back in lower case, the values without quotes or parentheses.
bool ParseParameterLine(const std::string& line, const std::string& sid, Parameter& parameter);
// Whether the release knows a parameter of this name (a small list, plus the
// names the extra_parameters knob gives).
bool KnownParameterName(const InstanceState& state, const std::string& name);
void SetParameter(std::vector<Parameter>& parameters, const Parameter& parameter);

// The default location of the server parameter file.
std::string DefaultSpfilePath(const InstanceState& state);

// The pieces of text between separators (state lines, parameter lists).
std::vector<std::string> Split(const std::string& text, char separator);

}  // namespace standin
