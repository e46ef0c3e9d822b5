// Native backend of the client library loader, for tests: dlopen of the path
// the test's Oracle home gives (its BIN/oci.so, the stand-in's native twin).
#include <dlfcn.h>

#include <cstdlib>

#include "platform/database.h"
#include "platform/oci/client_library.h"
#include "platform/posix/drive_path.h"

namespace platform {

std::string OracleClientLibraryPath(const std::string& oracleHome) {
  // Under a drive root the home is a drive path ("C:\oracle\ora92") like
  // every other path of the tool.
  const char* root = std::getenv("KELDPREP_DRIVE_ROOT");
  if (root != nullptr && *root != '\0') {
    return posix::HostFilePath(oracleHome + "\\BIN\\oci.so");
  }
  return oracleHome + "/BIN/oci.so";
}

namespace oci_client {

bool IsFullPath(const std::string& path) {
  return !path.empty() && path.front() == '/';
}

void* OpenSharedLibrary(const std::string& path, std::string& reason) {
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* error = dlerror();
    reason = error != nullptr ? error : "cannot be loaded";
  }
  return library;
}

void* FindExport(void* library, const char* name) {
  return dlsym(library, name);
}

}  // namespace oci_client
}  // namespace platform
