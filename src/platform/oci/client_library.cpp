// Loading the client library by its full path and looking up the functions
// the session calls; the system's part (loading, lookup) is per backend.
#include "platform/oci/client_library.h"

#include <map>
#include <type_traits>

#include "platform/database.h"

namespace platform::oci_client {

using namespace oci;

const Functions& LoadClientLibrary(const std::string& path) {
  // Loaded on the GUI thread only: the one thread that touches the session.
  static std::map<std::string, Functions> loaded;
  if (const auto found = loaded.find(path); found != loaded.end()) {
    return found->second;
  }
  const std::string what = "Oracle client library " + path;
  if (!IsFullPath(path)) {
    throw EClientLibraryError("Cannot load the " + what + ": not a full path");
  }
  std::string reason;
  void* library = OpenSharedLibrary(path, reason);
  if (library == nullptr) {
    throw EClientLibraryError("Cannot load the " + what + ": " + reason);
  }
  Functions functions;
  auto bind = [&](auto& function, const char* name) {
    void* address = FindExport(library, name);
    if (address == nullptr) {
      throw EClientLibraryError("The " + what + " lacks the function " + name);
    }
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(address);
  };
  bind(functions.Initialize, "OCIInitialize");
  bind(functions.EnvInit, "OCIEnvInit");
  bind(functions.HandleAlloc, "OCIHandleAlloc");
  bind(functions.HandleFree, "OCIHandleFree");
  bind(functions.DescriptorFree, "OCIDescriptorFree");
  bind(functions.AttrSet, "OCIAttrSet");
  bind(functions.AttrGet, "OCIAttrGet");
  bind(functions.ServerAttach, "OCIServerAttach");
  bind(functions.ServerDetach, "OCIServerDetach");
  bind(functions.SessionBegin, "OCISessionBegin");
  bind(functions.SessionEnd, "OCISessionEnd");
  bind(functions.StmtPrepare, "OCIStmtPrepare");
  bind(functions.StmtExecute, "OCIStmtExecute");
  bind(functions.ParamGet, "OCIParamGet");
  bind(functions.DefineByPos, "OCIDefineByPos");
  bind(functions.BindByName, "OCIBindByName");
  bind(functions.StmtFetch, "OCIStmtFetch");
  bind(functions.ErrorGet, "OCIErrorGet");
  if (functions.Initialize(OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr) != OCI_SUCCESS) {
    throw EClientLibraryError("The " + what + " failed to initialise (OCIInitialize)");
  }
  return loaded.emplace(path, functions).first->second;
}

}  // namespace platform::oci_client
