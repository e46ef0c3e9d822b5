// Setting up and handing out handles: the environment, which knows its Oracle
// home, every handle allocated under it, and their release.
#include <memory>

#include "handles.h"
#include "oracle_home.h"

using namespace standin::oci;

namespace {

bool initialized = false;

}  // namespace

sword OCIInitialize(ub4 /*mode*/, void* /*context*/, MallocHook, ReallocHook, FreeHook) {
  initialized = true;
  return OCI_SUCCESS;
}

sword OCIEnvInit(OCIEnv** env, ub4 /*mode*/, std::size_t /*extraMemory*/, void** /*userMemory*/) {
  if (env == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  *env = nullptr;
  if (!initialized) {
    return OCI_ERROR;  // OCIInitialize must come first
  }
  auto made = std::make_unique<Env>();
  made->oracleHome = standin::oci::OwnOracleHome();
  *env = reinterpret_cast<OCIEnv*>(static_cast<Handle*>(made.release()));
  return OCI_SUCCESS;
}

sword OCIEnvCreate(OCIEnv** env, ub4 mode, void* context, MallocHook allocate,
                   ReallocHook reallocate, FreeHook release, std::size_t extraMemory,
                   void** userMemory) {
  OCIInitialize(mode, context, allocate, reallocate, release);
  return OCIEnvInit(env, mode, extraMemory, userMemory);
}

sword OCIHandleAlloc(const void* parent, void** handle, ub4 type, std::size_t /*extraMemory*/,
                     void** /*userMemory*/) {
  Env* env = As<Env>(parent, OCI_HTYPE_ENV);
  if (env == nullptr || handle == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  Handle* made = nullptr;
  switch (type) {
    case OCI_HTYPE_ERROR:
      made = new Error;
      break;
    case OCI_HTYPE_SERVER: {
      auto* server = new Server;
      server->env = env;
      made = server;
      break;
    }
    case OCI_HTYPE_SVCCTX:
      made = new Service;
      break;
    case OCI_HTYPE_SESSION:
      made = new Session;
      break;
    case OCI_HTYPE_STMT: {
      auto* statement = new Statement;
      statement->env = env;
      made = statement;
      break;
    }
    default:
      *handle = nullptr;
      return OCI_INVALID_HANDLE;
  }
  *handle = made;
  return OCI_SUCCESS;
}

sword OCIHandleFree(void* handle, ub4 type) {
  auto* base = static_cast<Handle*>(handle);
  if (base == nullptr || base->alive != kAlive || base->type != type || type == OCI_HTYPE_BIND ||
      type == OCI_HTYPE_DEFINE) {
    return OCI_INVALID_HANDLE;  // binds and defines go with their statement
  }
  delete base;
  return OCI_SUCCESS;
}

sword OCIDescriptorFree(void* descriptor, ub4 type) {
  Param* param = As<Param>(descriptor, OCI_DTYPE_PARAM);
  if (param == nullptr || type != OCI_DTYPE_PARAM) {
    return OCI_INVALID_HANDLE;
  }
  delete param;
  return OCI_SUCCESS;
}
