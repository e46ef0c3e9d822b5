// The Oracle home of the stand-in's native library: KELDPREP_STANDIN_ORACLE_HOME
// when set (for tests that link the calls into their own program), otherwise
// the library's own file's folder, one up.
#include <dlfcn.h>

#include <cstdlib>

#include "oracle_home.h"

namespace standin::oci {

std::string OwnOracleHome() {
  if (const char* home = std::getenv("KELDPREP_STANDIN_ORACLE_HOME"); home != nullptr && *home) {
    return home;
  }
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&OwnOracleHome), &info) == 0 || info.dli_fname == nullptr) {
    return {};
  }
  return HomeOfModule(info.dli_fname);
}

}  // namespace standin::oci
