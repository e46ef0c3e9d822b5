// The handles of the stand-in client library, shared by its calls. Each is a
// C++ object behind the opaque pointer the caller holds; its type and a live
// mark let a call refuse a handle of the wrong kind or one already freed.
// Handles, attributes, binds, defines and fetches are kept by the library;
// every decision of the server (logon, statements, errors) is the simulated
// instance's (session_access.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "instance/session_access.h"

#include "standin_calls.h"

namespace standin::oci {

constexpr std::uint32_t kAlive = 0x4F434948;  // marks a handle that has not been freed

struct Handle {
  explicit Handle(ub4 handleType) : type(handleType) {}
  virtual ~Handle() { alive = 0; }
  std::uint32_t alive = kAlive;
  ub4 type;
};

struct Env : Handle {
  Env() : Handle(OCI_HTYPE_ENV) {}
  std::string oracleHome;
};

struct Error : Handle {
  Error() : Handle(OCI_HTYPE_ERROR) {}
  bool present = false;
  sb4 code = 0;
  std::string text;
};

struct Server : Handle {
  Server() : Handle(OCI_HTYPE_SERVER) {}
  Env* env = nullptr;
  std::string alias;
  bool attached = false;
};

struct Session : Handle {
  Session() : Handle(OCI_HTYPE_SESSION) {}
  std::string user;
  std::string password;
  bool begun = false;
  bool lost = false;  // the server has ended it: ORA-03113 was reported once
  standin::SessionTicket ticket;
};

struct Service : Handle {
  Service() : Handle(OCI_HTYPE_SVCCTX) {}
  Server* server = nullptr;
  Session* session = nullptr;
};

struct Bind : Handle {
  Bind() : Handle(OCI_HTYPE_BIND) {}
  std::string name;  // upper case, without ':'
  void* value = nullptr;
  sb4 size = 0;
  ub2 dataType = 0;
  sb2* indicator = nullptr;
  ub2* length = nullptr;
};

struct Define : Handle {
  Define() : Handle(OCI_HTYPE_DEFINE) {}
  ub4 position = 0;
  void* value = nullptr;
  sb4 size = 0;
  ub2 dataType = 0;
  sb2* indicator = nullptr;
  ub2* length = nullptr;
  ub2* code = nullptr;
};

struct Param : Handle {
  Param() : Handle(OCI_DTYPE_PARAM) {}
  std::string name;
  ub2 dataType = SQLT_CHR;
  ub2 dataSize = 0;
};

struct Statement : Handle {
  Statement() : Handle(OCI_HTYPE_STMT) {}
  Env* env = nullptr;
  std::string sql;
  bool prepared = false;
  bool executed = false;
  bool isSelect = false;
  std::vector<std::unique_ptr<Bind>> binds;
  std::vector<std::unique_ptr<Define>> defines;
  standin::ResultSet result;
  std::size_t nextRow = 0;
};

template <typename Kind>
Kind* As(const void* handle, ub4 type) {
  auto* base = static_cast<Handle*>(const_cast<void*>(handle));
  if (base == nullptr || base->alive != kAlive || base->type != type) {
    return nullptr;
  }
  return static_cast<Kind*>(base);
}

}  // namespace standin::oci
