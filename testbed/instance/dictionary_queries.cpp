// The dictionary queries the product reads (v$version, props$, v$parameter,
// v$log, v$logfile, v$database, v$instance), answered from the instance's
// state as the server answers them.
#include "dictionary_queries.h"

#include <algorithm>
#include <regex>

#include "host_path.h"
#include "instance.h"
#include "sql_text.h"

namespace standin {

namespace {

bool Fail(DatabaseError& error, const std::string& text) {
  error.text = text;
  return false;
}

std::string Literal(const std::string& matched) {
  if (matched.size() >= 2 && matched.front() == '\'' && matched.back() == '\'') {
    return UnquoteLiteral(matched.substr(1, matched.size() - 2));
  }
  return matched;
}

std::vector<std::string> ArchiveDestinationNames(int generation) {
  std::vector<std::string> names = {"log_archive_dest"};
  int numbered = generation >= 92 ? 10 : generation >= 81 ? 5 : 0;
  for (int i = 1; i <= numbered; ++i) {
    names.push_back("log_archive_dest_" + std::to_string(i));
  }
  return names;
}

bool IsKnownParameter(const InstanceState& state, const std::string& name) {
  static const char* const kAlways[] = {"control_files",       "db_name",
                                        "log_archive_start",   "log_archive_format",
                                        "job_queue_processes", "ifile"};
  // v$parameter holds the names in lower case and compares them as written.
  if (name != Lower(name)) {
    return false;
  }
  if (state.FindParameter(name) != nullptr ||
      std::find(std::begin(kAlways), std::end(kAlways), name) != std::end(kAlways)) {
    return true;
  }
  if (name == "spfile") {
    return state.Generation() >= 92;
  }
  std::vector<std::string> dests = ArchiveDestinationNames(state.Generation());
  return std::find(dests.begin(), dests.end(), name) != dests.end();
}

std::string ParameterRowValue(const InstanceState& state, const std::string& name) {
  if (name == "spfile") {
    return state.spfileInUse;
  }
  if (name == "control_files" && state.FindParameter(name) == nullptr) {
    return state.ControlFiles().front();
  }
  return state.ParameterValue(name);
}

std::string Substr(const std::string& text, size_t length) {
  return text.substr(0, std::min(length, text.size()));
}

enum class Needs { Started, Mounted, Open };

bool Available(const InstanceState& state, Needs needs, DatabaseError& error) {
  if (needs == Needs::Mounted && state.status == Status::Started) {
    return Fail(error, "ORA-01507: database not mounted");
  }
  if (needs == Needs::Open && state.status != Status::Open) {
    return Fail(error, "ORA-01219: database not open: queries allowed on fixed tables/views only");
  }
  return true;
}

// The queries; false with ORA-00942 / ORA-00900 for any other statement.
}  // namespace

bool AnswerQuery(const InstanceState& state, const std::string& text, ResultSet& result,
                 DatabaseError& error) {
  std::smatch m;
  static const std::regex kVersion(R"re(^SELECT BANNER FROM (SYS\.)?V_?\$VERSION$)re");
  static const std::regex kProps(
      R"re(^SELECT VALUE\$ FROM SYS\.PROPS\$ WHERE NAME=('(?:[^']|'')*')$)re");
  static const std::regex kParameter(
      R"re(^SELECT VALUE FROM (SYS\.)?V_?\$PARAMETER WHERE NAME=('(?:[^']|'')*')$)re");
  static const std::regex kLog(R"re(^SELECT GROUP#,BYTES FROM (SYS\.)?V_?\$LOG$)re");
  static const std::regex kMembersInside(
      R"re(^SELECT MIN\(A\.MEMBER\)"ser",MIN\(B\.MEMBER\)"bu" FROM SYS\.V_\$LOGFILE A,SYS\.V_\$LOGFILE B WHERE SUBSTR\(A\.MEMBER,1,('?[0-9]+'?)\)(?:!=|<>)('(?:[^']|'')*') AND SUBSTR\(B\.MEMBER,1,('?[0-9]+'?)\)=('(?:[^']|'')*') AND A\.GROUP#=B\.GROUP# GROUP BY A\.GROUP#$)re");
  static const std::regex kGroupMembers(
      R"re(^SELECT MEMBER FROM (SYS\.)?V_?\$LOGFILE WHERE GROUP#=('?[0-9]+'?)$)re");
  static const std::regex kLogMode(
      R"re(^SELECT LOG_MODE FROM (SYS\.)?G?V_?\$DATABASE( WHERE ROWNUM=1)?$)re");
  static const std::regex kArchiver(
      R"re(^SELECT ARCHIVER FROM (SYS\.)?V_?\$INSTANCE( WHERE ROWNUM=1)?$)re");
  static const std::regex kStatus(
      R"re(^SELECT STATUS FROM (SYS\.)?V_?\$INSTANCE( WHERE ROWNUM=1)?$)re");
  static const std::regex kDestinations(
      R"re(^SELECT UPPER\(NAME\),VALUE FROM (SYS\.)?V_?\$PARAMETER WHERE INSTR\(UPPER\(NAME\),'LOG_ARCHIVE_DEST'\)>0 AND INSTR\(UPPER\(NAME\),'_STATE'\)=0$)re");

  if (std::regex_match(text, kVersion)) {
    std::string r = state.release;
    result.columns = {{"BANNER", false}};
    result.rows = {{state.Banner()}};
    if (state.Generation() >= 81) {
      result.rows.push_back({"PL/SQL Release " + r + " - Production"});
      result.rows.push_back({"CORE\t" + r + "\tProduction"});
      result.rows.push_back({"TNS for 32-bit Windows: Version " + r + " - Production"});
      result.rows.push_back({"NLSRTL Version " + r + " - Production"});
    } else {
      result.rows.push_back({"PL/SQL Release " + r + " - Production"});
      result.rows.push_back({"CORE Version 4.0.4.0.0 - Production"});
      result.rows.push_back({"TNS for 32-bit Windows: Version " + r + " - Production"});
      result.rows.push_back({"NLSRTL Version 3.3.1.0.0 - Production"});
    }
    return true;
  }
  if (std::regex_match(text, m, kProps)) {
    if (!Available(state, Needs::Open, error)) {
      return false;
    }
    result.columns = {{"VALUE$", false}};
    if (Literal(m[1].str()) == "NLS_CHARACTERSET") {
      result.rows = {{state.characterSet}};
    }
    return true;
  }
  if (std::regex_match(text, m, kParameter)) {
    std::string name = Literal(m[2].str());
    result.columns = {{"VALUE", false}};
    if (IsKnownParameter(state, name)) {
      result.rows = {{ParameterRowValue(state, name)}};
    }
    return true;
  }
  if (std::regex_match(text, m, kDestinations)) {
    result.columns = {{"UPPER(NAME)", false}, {"VALUE", false}};
    for (const std::string& name : ArchiveDestinationNames(state.Generation())) {
      result.rows.push_back({Upper(name), state.ParameterValue(name)});
    }
    return true;
  }
  if (std::regex_match(text, kStatus)) {
    // A fixed view: readable from NOMOUNT on (down never gets here).
    result.columns = {{"STATUS", false}};
    result.rows = {{state.status == Status::Open      ? "OPEN"
                    : state.status == Status::Mounted ? "MOUNTED"
                                                      : "STARTED"}};
    return true;
  }
  if (std::regex_match(text, kArchiver)) {
    result.columns = {{"ARCHIVER", false}};
    result.rows = {{state.ArchiverStatus()}};
    return true;
  }
  bool log = std::regex_match(text, m, kLog);
  bool inside = !log && std::regex_match(text, m, kMembersInside);
  bool members = !log && !inside && std::regex_match(text, m, kGroupMembers);
  bool mode = !log && !inside && !members && std::regex_match(text, kLogMode);
  if (!(log || inside || members || mode)) {
    if (text.rfind("SELECT ", 0) == 0) {
      return Fail(error, "ORA-00942: table or view does not exist");
    }
    return Fail(error, "ORA-00900: invalid SQL statement");
  }
  if (!Available(state, Needs::Mounted, error)) {
    return false;
  }
  std::vector<LogGroup> groups = state.groups;
  std::sort(groups.begin(), groups.end(),
            [](const LogGroup& a, const LogGroup& b) { return a.number < b.number; });
  if (log) {
    result.columns = {{"GROUP#", true}, {"BYTES", true}};
    for (const LogGroup& group : groups) {
      result.rows.push_back({std::to_string(group.number), std::to_string(group.bytes)});
    }
  } else if (inside) {
    size_t lengthA = std::strtoul(Literal(m[1].str()).c_str(), nullptr, 10);
    std::string outside = Literal(m[2].str());
    size_t lengthB = std::strtoul(Literal(m[3].str()).c_str(), nullptr, 10);
    std::string within = Literal(m[4].str());
    result.columns = {{"ser", false}, {"bu", false}};
    for (const LogGroup& group : groups) {
      std::string minA;
      std::string minB;
      bool anyA = false;
      bool anyB = false;
      for (const std::string& member : group.members) {
        if (Substr(member, lengthA) != outside && (!anyA || member < minA)) {
          minA = member;
          anyA = true;
        }
        if (Substr(member, lengthB) == within && (!anyB || member < minB)) {
          minB = member;
          anyB = true;
        }
      }
      if (anyA && anyB) {
        result.rows.push_back({minA, minB});
      }
    }
  } else if (members) {
    int number = std::atoi(Literal(m[2].str()).c_str());
    result.columns = {{"MEMBER", false}};
    for (const LogGroup& group : groups) {
      if (group.number == number) {
        for (const std::string& member : group.members) {
          result.rows.push_back({member});
        }
      }
    }
  } else {
    result.columns = {{"LOG_MODE", false}};
    result.rows = {{state.archiveLogMode ? "ARCHIVELOG" : "NOARCHIVELOG"}};
  }
  return true;
}

}  // namespace standin
