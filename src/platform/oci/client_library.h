// The client library's functions, looked up once per library path. The
// library stays loaded until the process ends: the client keeps its own state
// in it, and the program has one session for its whole run.
#pragma once

#include <string>

#include "platform/oci/oci_declarations.h"

namespace platform::oci_client {

struct Functions {
  oci::OCIInitializeFn Initialize = nullptr;
  oci::OCIEnvInitFn EnvInit = nullptr;
  oci::OCIHandleAllocFn HandleAlloc = nullptr;
  oci::OCIHandleFreeFn HandleFree = nullptr;
  oci::OCIDescriptorFreeFn DescriptorFree = nullptr;
  oci::OCIAttrSetFn AttrSet = nullptr;
  oci::OCIAttrGetFn AttrGet = nullptr;
  oci::OCIServerAttachFn ServerAttach = nullptr;
  oci::OCIServerDetachFn ServerDetach = nullptr;
  oci::OCISessionBeginFn SessionBegin = nullptr;
  oci::OCISessionEndFn SessionEnd = nullptr;
  oci::OCIStmtPrepareFn StmtPrepare = nullptr;
  oci::OCIStmtExecuteFn StmtExecute = nullptr;
  oci::OCIParamGetFn ParamGet = nullptr;
  oci::OCIDefineByPosFn DefineByPos = nullptr;
  oci::OCIBindByNameFn BindByName = nullptr;
  oci::OCIStmtFetchFn StmtFetch = nullptr;
  oci::OCIErrorGetFn ErrorGet = nullptr;
};

// The functions of the library at that full path, loaded on first use and
// initialised (OCIInitialize) once. EClientLibraryError naming the path when
// the path is not a full one, the library cannot be loaded, lacks a function
// or fails to initialise.
const Functions& LoadClientLibrary(const std::string& path);

// The system's part, one per backend: load by full path (null on failure,
// with the system's reason) and look up an exported name (null when absent).
bool IsFullPath(const std::string& path);
void* OpenSharedLibrary(const std::string& path, std::string& reason);
void* FindExport(void* library, const char* name);

}  // namespace platform::oci_client
