// The statements the utilities pass to the server: CREATE PFILE / SPFILE,
// ALTER DATABASE (archive log mode, mount, open, character set, log members)
// and ALTER SYSTEM (restricted session, log switch, ARCHIVE LOG, CHECKPOINT,
// SET).
#include <algorithm>
#include <cstdlib>
#include <regex>

#include "archiving.h"
#include "host_path.h"
#include "instance.h"
#include "instance_internal.h"
#include "sql_text.h"

namespace standin {

namespace {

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
  if (name.rfind("log_archive_dest", 0) == 0 || name == "log_archive_duplex_dest") {
    // The value as the server would start with it: parsed always, its folder
    // looked for when it is to be in force now.
    std::vector<Parameter> proposed = state.parameters;
    SetParameter(proposed, parameter);
    std::vector<std::string> refusal = DestinationRefusal(state, proposed, scope != "SPFILE");
    if (!refusal.empty()) {
      Outcome outcome;
      outcome.Error("ORA-02097: parameter cannot be modified because specified value is invalid");
      for (const std::string& line : refusal) {
        outcome.Error(line);
      }
      return outcome;
    }
  }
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
    // A destination that works again lets the archiver catch up.
    ArchiverRuns(state);
  }
  return Outcome();
}

// The member files of ADD LOGFILE MEMBER, each with its REUSE.
struct NewMember {
  std::string path;
  bool reuse = false;
};

std::vector<NewMember> NewMembers(const std::string& list) {
  static const std::regex kItem("'((?:[^']|'')*)'( REUSE)?");
  std::vector<NewMember> members;
  for (std::sregex_iterator it(list.begin(), list.end(), kItem), end; it != end; ++it) {
    members.push_back({UnquoteLiteral((*it)[1].str()), (*it)[2].matched});
  }
  return members;
}

// Creates a member file as the Windows server does: a file already there only
// with REUSE, and never in a folder that does not exist. The skgf texts are
// worded differently from 9.2 on.
std::vector<std::string> CreateMemberFile(const InstanceState& state, const NewMember& member,
                                          int group) {
  bool newWording = state.Generation() >= 92;
  std::string refused =
      "ORA-00301: error in adding log file '" + member.path + "' - file cannot be created";
  if (FileExists(member.path) && !member.reuse) {
    return {
        refused,
        newWording ? "ORA-27038: created file already exists" : "ORA-27038: skgfrcre: file exists",
        "OSD-04010: <create> option specified, file already exists"};
  }
  if (!DirectoryExists(WindowsDirectory(member.path)) ||
      !WriteWhole(member.path, "STANDIN REDO LOG MEMBER GROUP " + std::to_string(group) + "\r\n")) {
    return {refused,
            newWording ? "ORA-27040: file create error, unable to create file"
                       : "ORA-27040: skgfrcre: create error, unable to create file",
            "OSD-04002: unable to open file",
            "O/S-Error: (OS 3) The system cannot find the path specified."};
  }
  return {};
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
      // The knob stands for a server parameter file the server may not write
      // (a full disk, an access right taken away): the old one stays.
      if (state.HasFault("spfile_write_fails") ||
          !WriteLines(spfile, FormatParameterFile(parameters, true))) {
        outcome.Error("ORA-27040: file create error, unable to create file");
        outcome.Error("OSD-04002: unable to open file");
        outcome.Error("O/S-Error: (OS 5) Access is denied.");
        return outcome;
      }
    }
    feedback = Feedback::FileCreated;
    return outcome;
  }

  static const std::regex kCharacterSet("^ALTER DATABASE CHARACTER SET ([A-Z0-9_]+)$");
  static const std::regex kAddMember(
      "^ALTER DATABASE ADD LOGFILE MEMBER ((?:,?'(?:[^']|'')*'(?: REUSE)?)+) TO GROUP ([0-9]+)$");
  static const std::regex kAlterSystemSet("^ALTER SYSTEM SET .*$");
  static const std::regex kArchiveLog(
      "^ALTER SYSTEM ARCHIVE LOG (?:THREAD 1 )?(CURRENT|ALL|NEXT|SEQUENCE ([0-9]+))$");
  static const std::regex kCheckpoint("^ALTER SYSTEM CHECKPOINT(?: GLOBAL| LOCAL)?$");
  bool known =
      text == "ALTER DATABASE ARCHIVELOG" || text == "ALTER DATABASE NOARCHIVELOG" ||
      text == "ALTER DATABASE OPEN" || text == "ALTER DATABASE MOUNT" ||
      text == "ALTER SYSTEM SWITCH LOGFILE" || text == "ALTER SYSTEM ENABLE RESTRICTED SESSION" ||
      text == "ALTER SYSTEM DISABLE RESTRICTED SESSION" || std::regex_match(text, kCharacterSet) ||
      std::regex_match(text, kAddMember) || std::regex_match(text, kAlterSystemSet) ||
      std::regex_match(text, kArchiveLog) || std::regex_match(text, kCheckpoint);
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
    if (!state.archiveLogMode) {
      // Without ARCHIVELOG mode no log waits to be archived any more.
      state.unarchived.clear();
    }
    AdvanceControlFiles(state);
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
    Outcome outcome = SwitchLogfile(state);
    if (outcome.Ok()) {
      feedback = Feedback::SystemAltered;
    }
    return outcome;
  }
  if (std::regex_match(text, m, kArchiveLog)) {
    std::string what = m[1].str();
    ManualArchive kind = what == "CURRENT" ? ManualArchive::Current
                         : what == "ALL"   ? ManualArchive::All
                         : what == "NEXT"  ? ManualArchive::Next
                                           : ManualArchive::Sequence;
    Outcome outcome =
        ArchiveLogManually(state, kind, m[2].matched ? std::atoll(m[2].str().c_str()) : 0);
    if (outcome.Ok()) {
      feedback = Feedback::SystemAltered;
    }
    return outcome;
  }
  if (std::regex_match(text, kCheckpoint)) {
    if (!mounted) {
      return Failure("ORA-01507: database not mounted");
    }
    AdvanceControlFiles(state);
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
    AdvanceControlFiles(state);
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
    for (const NewMember& member : NewMembers(m[1].str())) {
      for (const LogGroup& g : state.groups) {
        for (const std::string& existing : g.members) {
          if (EqualNoCase(existing, member.path)) {
            return Failure("ORA-01577: cannot add log file '" + member.path +
                           "' - file already part of database");
          }
        }
      }
      std::vector<std::string> refusal = CreateMemberFile(state, member, number);
      if (!refusal.empty()) {
        Outcome outcome;
        for (const std::string& line : refusal) {
          outcome.Error(line);
        }
        return outcome;
      }
      group->members.push_back(member.path);
      AdvanceControlFiles(state);
    }
    feedback = Feedback::DatabaseAltered;
    return Outcome();
  }
  recognised = false;
  return Outcome();
}

}  // namespace standin
