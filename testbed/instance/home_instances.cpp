#include "home_instances.h"

#include <algorithm>
#include <filesystem>

#include "host_path.h"

namespace standin {

std::vector<InstanceState> HomeInstances(const std::string& oracleHome) {
  const std::string prefix = "standin_";
  const std::string suffix = ".state";
  std::vector<std::string> sids;
  std::error_code ec;
  for (const auto& entry :
       std::filesystem::directory_iterator(HostPath(oracleHome + "\\DATABASE"), ec)) {
    std::string name = Lower(entry.path().filename().string());
    if (name.size() > prefix.size() + suffix.size() && name.rfind(prefix, 0) == 0 &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      sids.push_back(
          Upper(name.substr(prefix.size(), name.size() - prefix.size() - suffix.size())));
    }
  }
  std::sort(sids.begin(), sids.end());
  std::vector<InstanceState> states;
  for (const std::string& sid : sids) {
    InstanceState state;
    std::string problem;
    if (ReadState(oracleHome, sid, state, problem)) {
      states.push_back(state);
    }
  }
  return states;
}

}  // namespace standin
