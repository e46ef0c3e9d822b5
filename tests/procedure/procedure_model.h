// A server the test describes, answering the procedure's queries through the
// fake database, and an Oracle utility played by the test: each script gets
// the spool the test gives for its kind, and may change the server.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/database.h"
#include "platform/fake/fake_database.h"
#include "platform/fake/fake_processes.h"
#include "support/temp_dir.h"

namespace testing_support {

struct ModelGroup {
  std::string number;
  std::string bytes;
  std::vector<std::string> members;
};

// A prepared 8.1.7 server: everything KELDAR needs is in place.
struct ServerModel {
  std::string banner = "Oracle8i Enterprise Edition Release 8.1.7.0.0 - Production";
  std::string password = "change_on_install";
  std::string charset = "CL8MSWIN1251";
  std::string controlFiles = "C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL, C:\\BACKUP\\CONTROL02.CTL";
  std::vector<ModelGroup> groups = {
      {"1", "1048576", {"C:\\oracle\\oradata\\ORCL\\REDO01.LOG", "C:\\BACKUP\\REDO01.LOG"}},
      {"2", "1048576", {"C:\\oracle\\oradata\\ORCL\\REDO02.LOG", "C:\\BACKUP\\REDO02.LOG"}}};
  std::string logMode = "ARCHIVELOG";
  std::string archiver = "STARTED";
  std::vector<std::pair<std::string, std::string>> destinations = {
      {"LOG_ARCHIVE_DEST", ""}, {"LOG_ARCHIVE_DEST_1", "LOCATION=C:\\BACKUP\\ArchLog"}};
  // V$INSTANCE.STATUS; or, when statusError is set, the error its query gets.
  std::string status = "OPEN";
  std::string statusError;
  // Statements (by their first words) that give no row.
  std::set<std::string> empty;
  // Logons refused from this logon on (1 = the first); 0: none refused.
  int refuseFromLogon = 0;
  // Logons from this one on open without a session; 0: none.
  int sessionlessFromLogon = 0;
};

// The listener.ora of the server's home: it knows ORCL by a static entry.
inline constexpr char kListenerOra[] =
    "LISTENER =\n  (ADDRESS = (PROTOCOL = TCP)(HOST = myhost)(PORT = 1521))\n"
    "SID_LIST_LISTENER =\n  (SID_LIST =\n    (SID_DESC =\n      (GLOBAL_DBNAME = ORCL)\n"
    "      (SID_NAME = ORCL)\n    )\n  )\n";

inline bool StartsWith(const std::string& text, const std::string& start) {
  return text.rfind(start, 0) == 0;
}

inline std::vector<platform::fake::FakeRow> Answer(
    const ServerModel& model, const std::string& statement,
    const std::map<std::string, std::string>& params) {
  for (const std::string& start : model.empty) {
    if (StartsWith(statement, start)) {
      return {};
    }
  }
  if (StartsWith(statement, "SELECT banner FROM v$version")) {
    return {{{"banner", model.banner}}, {{"banner", "PL/SQL Release - Production"}}};
  }
  if (StartsWith(statement, "SELECT VALUE$ FROM SYS.PROPS$")) {
    return {{{"value$", model.charset}}};
  }
  if (StartsWith(statement, "select value from sys.v_$parameter where name = 'control_files'")) {
    return {{{"value", model.controlFiles}}};
  }
  if (StartsWith(statement, "select group#, bytes from v$log")) {
    std::vector<platform::fake::FakeRow> rows;
    for (const ModelGroup& group : model.groups) {
      rows.push_back({{"group#", group.number}, {"bytes", group.bytes}});
    }
    return rows;
  }
  if (StartsWith(statement, "SELECT MIN(a.member)")) {
    const std::string dir = params.count("dir") != 0 ? params.at("dir") : "\x01";
    std::vector<platform::fake::FakeRow> rows;
    for (const ModelGroup& group : model.groups) {
      bool outside = false;
      bool inside = false;
      for (const std::string& member : group.members) {
        (member.substr(0, dir.size()) == dir ? inside : outside) = true;
      }
      if (outside && inside) {
        rows.push_back({{"ser", group.members.front()}, {"bu", group.members.back()}});
      }
    }
    return rows;
  }
  if (StartsWith(statement, "select member from sys.v_$logfile where group#=")) {
    const std::string number = statement.substr(statement.find('=') + 1);
    for (const ModelGroup& group : model.groups) {
      if (group.number == number) {
        std::vector<platform::fake::FakeRow> rows;
        for (const std::string& member : group.members) {
          rows.push_back({{"member", member}});
        }
        return rows;
      }
    }
    return {};
  }
  if (StartsWith(statement, "select log_mode from sys.gv_$database")) {
    return {{{"LOG_MODE", model.logMode}}};
  }
  if (StartsWith(statement, "select status from v$instance")) {
    if (!model.statusError.empty()) {
      throw platform::EDatabaseError(model.statusError);
    }
    return {{{"STATUS", model.status}}};
  }
  if (StartsWith(statement, "select archiver from sys.v$instance")) {
    return {{{"ARCHIVER", model.archiver}}};
  }
  if (StartsWith(statement, "select UPPER(name), value from v$parameter")) {
    std::vector<platform::fake::FakeRow> rows;
    for (const auto& [name, value] : model.destinations) {
      rows.push_back({{"UPPER(NAME)", name}, {"VALUE", value}});
    }
    return rows;
  }
  return {};
}

// What a script is, by its body.
inline std::string ScriptKind(const std::string& script) {
  for (const char* kind :
       {"create pfile", "create spfile", "shutdown transactional", "shutdown immediate",
        "startup restrict", "startup mount", "startup open", "CHARACTER SET"}) {
    if (script.find(kind) != std::string::npos) {
      return kind;
    }
  }
  return "other";
}

// Puts the model behind the fake database.
inline void ServeModel(ServerModel& model) {
  platform::fake::ResetDatabase();
  platform::fake::FakeDatabase& database = platform::fake::Database();
  database.onLogon = [&model](const platform::fake::FakeLogon& logon) -> std::string {
    const int number = static_cast<int>(platform::fake::Database().logons.size());
    platform::fake::Database().connectsWithoutSession =
        model.sessionlessFromLogon != 0 && number >= model.sessionlessFromLogon;
    if (logon.password != model.password) {
      return "ORA-01017: invalid username/password; logon denied\n";
    }
    if (model.refuseFromLogon != 0 && number >= model.refuseFromLogon) {
      return "ORA-12500: TNS:listener failed to start a dedicated server process\n";
    }
    return "";
  };
  database.onQuery = [&model](const std::string& statement,
                              const std::map<std::string, std::string>& params) {
    return Answer(model, statement, params);
  };
}

}  // namespace testing_support
