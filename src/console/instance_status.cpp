#include "console/instance_status.h"

#include "platform/database.h"

namespace {

bool StartsWith(const std::string& text, const std::string& start) {
  return text.rfind(start, 0) == 0;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The session's answer; Unknown when no session could be had or it said
// nothing of the instance.
InstanceStatus AskSession(const std::string& oracleHome, const std::string& connect,
                          const std::string& password) {
  platform::TOraSession session;
  session.ClientLibrary = platform::OracleClientLibraryPath(oracleHome);
  session.Server = connect;
  session.Username = "SYS";
  session.Password = password;
  session.ConnectMode = platform::cmSysDBA;
  InstanceStatus status = InstanceStatus::Unknown;
  try {
    session.Open();
    if (session.Connected()) {
      platform::TOraQuery query(session);
      query.SQL = {"select status from v$instance"};
      query.Open();
      if (!query.IsEmpty()) {
        status = StatusFromAnswer(query.FieldByName("status").AsString());
      }
      query.Close();
    }
  } catch (const platform::EDatabaseError& error) {
    status = StatusFromError(error.what());
  } catch (const platform::EClientLibraryError&) {
    status = InstanceStatus::Unknown;
  }
  session.Close();
  return status;
}

}  // namespace

const char* InstanceStatusName(InstanceStatus status) {
  switch (status) {
    case InstanceStatus::Open:
      return "open";
    case InstanceStatus::Mounted:
      return "mounted";
    case InstanceStatus::Started:
      return "started";
    case InstanceStatus::Down:
      return "down";
    case InstanceStatus::Unknown:
      return "unknown";
  }
  return "unknown";
}

InstanceStatus StatusFromAnswer(const std::string& status) {
  if (StartsWith(status, "OPEN")) {
    return InstanceStatus::Open;
  }
  if (status == "MOUNTED") {
    return InstanceStatus::Mounted;
  }
  if (status == "STARTED") {
    return InstanceStatus::Started;
  }
  return InstanceStatus::Unknown;
}

InstanceStatus StatusFromError(const std::string& error) {
  return Contains(error, "ORA-01034") || Contains(error, "ORA-01090") ? InstanceStatus::Down
                                                                      : InstanceStatus::Unknown;
}

InstanceStatus StatusFromService(platform::ServiceState state) {
  return state == platform::ServiceState::Stopped ? InstanceStatus::Down : InstanceStatus::Unknown;
}

InstanceStatus AskInstanceStatus(const std::string& oracleHome, const std::string& connect,
                                 const std::string& password, const std::string& sid) {
  if (!oracleHome.empty() && !connect.empty() && !password.empty()) {
    const InstanceStatus answered = AskSession(oracleHome, connect, password);
    if (answered != InstanceStatus::Unknown) {
      return answered;
    }
  }
  if (sid.empty()) {
    return InstanceStatus::Unknown;
  }
  return StatusFromService(platform::QueryServiceState("OracleService" + sid));
}
