// The Oracle home of the stand-in oci.dll: its own file's folder, one up.
#include <windows.h>

#include "oracle_home.h"

namespace standin::oci {

std::string OwnOracleHome() {
  HMODULE self = nullptr;
  if (!GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCSTR>(&OwnOracleHome), &self)) {
    return {};
  }
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(self, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      return {};
    }
    if (length < path.size()) {
      path.resize(length);
      return HomeOfModule(path);
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace standin::oci
