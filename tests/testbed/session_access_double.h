// A double of the simulated instance behind session_access.h, for tests of the
// stand-in client library's own calls: one server, set by the test, that
// records what it was asked.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "instance/session_access.h"

namespace standin::testing {

struct ServerDouble {
  std::string alias = "ORCL";
  std::string password = "secret";  // of SYS
  bool up = true;
  bool sysdbaRefused = false;
  std::uint64_t incarnation = 1;
  std::map<std::string, ResultSet> answers;  // by statement text

  // What was asked.
  std::vector<std::string> homes;  // the Oracle home of each logon
  std::string lastSql;
  std::vector<BindValue> lastBinds;
  int lastSession = 0;
  std::vector<int> connected;  // sessions logged on and not yet off
};

// The one server of the process, reset by the test.
ServerDouble& Server();

}  // namespace standin::testing
