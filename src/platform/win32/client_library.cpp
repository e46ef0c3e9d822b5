// Win32 backend of the client library loader: LoadLibraryExA by full path
// (the library's own folder is searched for the DLLs it needs), GetProcAddress,
// and where an Oracle home keeps it.
#include <windows.h>

#include "platform/database.h"
#include "platform/oci/client_library.h"

namespace platform {

std::string OracleClientLibraryPath(const std::string& oracleHome) {
  return oracleHome + "\\BIN\\oci.dll";
}

namespace oci_client {

bool IsFullPath(const std::string& path) {
  const bool drive = path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
  const bool share = path.rfind("\\\\", 0) == 0;
  return drive || share;
}

void* OpenSharedLibrary(const std::string& path, std::string& reason) {
  // No "cannot find" or "bad image" box from the system: the caller reports.
  const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE library = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  const DWORD error = GetLastError();
  SetErrorMode(previousMode);
  if (library == nullptr) {
    char* message = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<char*>(&message), 0, nullptr);
    reason = length != 0 && message != nullptr ? std::string(message, length)
                                               : "system error " + std::to_string(error);
    if (message != nullptr) {
      LocalFree(message);
    }
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.')) {
      reason.pop_back();
    }
  }
  return library;
}

void* FindExport(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

}  // namespace oci_client
}  // namespace platform
