// What the session's and the query's files share: the session's handles with
// the calls on them that throw the client's error, the error's text, and the
// placeholders a statement is bound by.
#pragma once

#include <string>
#include <vector>

#include "platform/database.h"
#include "platform/oci/client_library.h"

namespace platform {

namespace oci_client {

// The error's text as OCIErrorGet gives it, without the line end the client
// puts after each message.
std::string ErrorText(const Functions& f, oci::OCIError* error, oci::sword status,
                      const char* call);

// The placeholders of a statement (":name"), outside quoted text, each once.
std::vector<std::string> Placeholders(const std::string& sql);

}  // namespace oci_client

struct TOraSession::Impl {
  const oci_client::Functions* f = nullptr;
  oci::OCIEnv* env = nullptr;
  oci::OCIError* error = nullptr;
  oci::OCIServer* server = nullptr;
  oci::OCISvcCtx* service = nullptr;
  oci::OCISession* session = nullptr;
  bool attached = false;
  bool loggedOn = false;
  std::vector<TOraQuery*> queries;

  // Throws the error of a failed call.
  void Check(oci::sword status, const char* call) const {
    if (status != oci::OCI_SUCCESS && status != oci::OCI_SUCCESS_WITH_INFO) {
      throw EDatabaseError(oci_client::ErrorText(*f, error, status, call));
    }
  }

  template <typename Handle>
  void Allocate(Handle*& handle, oci::ub4 type) {
    void* allocated = nullptr;
    const oci::sword status = f->HandleAlloc(env, &allocated, type, 0, nullptr);
    if (status != oci::OCI_SUCCESS) {
      throw EDatabaseError(oci_client::ErrorText(*f, nullptr, status, "OCIHandleAlloc"));
    }
    handle = static_cast<Handle*>(allocated);
  }

  template <typename Handle>
  void Free(Handle*& handle, oci::ub4 type) {
    if (handle != nullptr) {
      f->HandleFree(handle, type);
      handle = nullptr;
    }
  }

  // Logs off and frees every handle; errors on the way are of no use any more
  // (the instance may be gone).
  void Release();

  void LogOn(const TOraSession& settings);
};

}  // namespace platform
