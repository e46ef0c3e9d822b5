#include "listener.h"

#include "home_instances.h"
#include "host_path.h"
#include "instance.h"
#include "net_config.h"

namespace standin {

namespace {

// The release whose client library and message file the home holds: that of
// its instances (9.2 for a home without any).
int HomeGeneration(const std::vector<InstanceState>& instances) {
  return instances.empty() ? 92 : instances.front().Generation();
}

// The names PMON registers for the instance: its instance name for a SID, and
// its service names (SERVICE_NAMES, by default DB_NAME with DB_DOMAIN after a
// dot).
std::string RegisteredInstanceName(const InstanceState& state) {
  std::string name = state.ParameterValue("instance_name");
  return name.empty() ? state.sid : name;
}

std::vector<std::string> RegisteredServiceNames(const InstanceState& state) {
  if (const Parameter* names = state.FindParameter("service_names")) {
    std::vector<std::string> result;
    for (const std::string& value : names->values) {
      for (const std::string& name : Split(value, ',')) {
        if (!Trim(name).empty()) {
          result.push_back(Trim(name));
        }
      }
    }
    return result;
  }
  std::string dbName = state.ParameterValue("db_name");
  if (dbName.empty()) {
    return {};
  }
  std::string domain = state.ParameterValue("db_domain");
  return {domain.empty() ? dbName : dbName + "." + domain};
}

bool Registered(const InstanceState& state, const AliasTarget& target) {
  if (state.Generation() < 81 || state.status == Status::Down) {
    return false;
  }
  if (!target.byServiceName) {
    return EqualNoCase(RegisteredInstanceName(state), target.name);
  }
  for (const std::string& name : RegisteredServiceNames(state)) {
    if (EqualNoCase(name, target.name)) {
      return true;
    }
  }
  return false;
}

std::string UnknownTargetError(int generation, bool byServiceName) {
  if (byServiceName) {
    return generation >= 92 ? "ORA-12514: TNS:listener does not currently know of service "
                              "requested in connect descriptor"
                            : "ORA-12514: TNS:listener could not resolve SERVICE_NAME given in "
                              "connect descriptor";
  }
  return generation >= 92
             ? "ORA-12505: TNS:listener does not currently know of SID given in connect descriptor"
             : "ORA-12505: TNS:listener could not resolve SID given in connect descriptor";
}

}  // namespace

std::vector<StaticService> StaticServices(const std::string& oracleHome) {
  std::vector<std::string> lines;
  bool found = false;
  for (const char* file : {"\\NETWORK\\ADMIN\\listener.ora", "\\NET80\\ADMIN\\listener.ora"}) {
    if (ReadLines(oracleHome + file, lines)) {
      found = true;
      break;
    }
  }
  std::vector<StaticService> services;
  if (!found) {
    return services;
  }
  for (const NetNode& parameter : ParseNetParameters(lines)) {
    if (!EqualNoCase(parameter.keyword, "SID_LIST_LISTENER")) {
      continue;
    }
    for (const NetNode* description : FindNetNodes(parameter, "SID_DESC")) {
      services.push_back({NetValue(*description, "GLOBAL_DBNAME"),
                          NetValue(*description, "SID_NAME"), NetValue(*description, "ORACLE_HOME"),
                          NetValue(*description, "PROGRAM")});
    }
  }
  return services;
}

bool ListenerRunning(const std::string& oracleHome) {
  for (const InstanceState& state : HomeInstances(oracleHome)) {
    if (!state.listenerRunning) {
      return false;
    }
  }
  return true;
}

bool RouteConnectData(const std::string& oracleHome, const AliasTarget& target, std::string& sid,
                      std::string& error) {
  std::vector<InstanceState> instances = HomeInstances(oracleHome);
  int generation = HomeGeneration(instances);
  // SERVICE_NAME is new in 8.1: an 8.0 listener finds no SID in the connect data.
  if (target.byServiceName && generation < 81) {
    error = "ORA-12504: TNS:listener was not given the SID in CONNECT_DATA";
    return false;
  }
  for (const StaticService& service : StaticServices(oracleHome)) {
    if (!service.program.empty() || service.sidName.empty()) {
      continue;
    }
    const std::string& name = target.byServiceName ? service.globalDbName : service.sidName;
    if (!name.empty() && EqualNoCase(name, target.name)) {
      sid = service.sidName;
      return true;
    }
  }
  for (const InstanceState& state : instances) {
    if (Registered(state, target)) {
      sid = state.sid;
      return true;
    }
  }
  error = UnknownTargetError(generation, target.byServiceName);
  return false;
}

}  // namespace standin
