// main of every stand-in utility (sqlplusw, plus80w, svrmgr30, svrmgrl: one
// source, the flavour chosen at build time). The Oracle home is the folder
// above the exe's BIN folder, as for the real utilities; natively (where the
// exe is not inside a home) it is STANDIN_ORACLE_HOME, a Windows path under
// the drive root.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "host_path.h"
#include "utility.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

std::string OracleHome() {
  const char* env = std::getenv("STANDIN_ORACLE_HOME");
  if (env != nullptr && *env != '\0') {
    return env;
  }
#ifdef _WIN32
  std::string path(MAX_PATH, '\0');
  DWORD length = 0;
  for (;;) {
    length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      break;
    }
    path.resize(path.size() * 2);
  }
  path.resize(length);
  std::string bin = standin::WindowsDirectory(path);
  return standin::WindowsDirectory(bin);
#else
  return "";
#endif
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return standin::UtilityMain(STANDIN_UTILITY_FLAVOR, OracleHome(), arguments, std::cout);
}
