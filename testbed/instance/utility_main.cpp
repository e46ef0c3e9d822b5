// The whole program of every utility: the logon and script from its
// arguments, and SQL*Plus's logon prompt when the logon is refused.
#include <cstdlib>

#include "home_instances.h"
#include "host_path.h"
#include "utility.h"

namespace standin {

namespace {

// How long the refused utility's logon prompt stays before the operator
// closes it: the logon_prompt_seconds knob of any instance of the home.
unsigned LogonPromptSeconds(const std::string& oracleHome) {
  for (InstanceState& state : HomeInstances(oracleHome)) {
    if (state.HasFault("logon_prompt_seconds")) {
      return static_cast<unsigned>(std::atoi(state.faults["logon_prompt_seconds"].c_str()));
    }
  }
  return 3;
}

}  // namespace

int UtilityMain(Flavor flavor, const std::string& oracleHome,
                const std::vector<std::string>& arguments, std::ostream& console) {
  Utility utility(flavor, oracleHome, console);
  std::string logon;
  std::string script;
  for (const std::string& argument : arguments) {
    if (!argument.empty() && argument[0] == '@') {
      script = argument.substr(1);
      break;
    }
    if (!logon.empty()) {
      logon += " ";
    }
    logon += argument;
  }
  if (IsSqlPlus(flavor) && !Trim(logon).empty() && !utility.Connect(logon)) {
    // SQL*Plus does not run the script without a session: it asks for a
    // user name in its window until the operator closes it. The script's
    // spool file is never opened, so an earlier one stays as it was.
    console << "Enter user-name: ";
    console.flush();
    SleepMilliseconds(LogonPromptSeconds(oracleHome) * 1000u);
    return 1;
  }
  if (!script.empty()) {
    // A script without an extension is looked for as NAME.sql.
    std::string base = script.substr(script.find_last_of("\\/:") + 1);
    if (base.find('.') == std::string::npos) {
      script += ".sql";
    }
    utility.RunScript(script);
  }
  utility.CloseSpool();
  return 0;
}

}  // namespace standin
