// The stand-in client library: the OCI 8.0 calls the program makes, exported
// under their own names (cdecl, undecorated). Handles, attributes, binds,
// defines and fetches are kept here; every decision of the server (logon,
// statements, errors) is the simulated instance's (session_access.h).
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "instance/session_access.h"
#include "oracle_home.h"

#include "standin_calls.h"

// The prototypes are the program's own, call for call.
static_assert(std::is_same_v<decltype(&OCIInitialize), OCIInitializeFn>);
static_assert(std::is_same_v<decltype(&OCIEnvInit), OCIEnvInitFn>);
static_assert(std::is_same_v<decltype(&OCIEnvCreate), OCIEnvCreateFn>);
static_assert(std::is_same_v<decltype(&OCIHandleAlloc), OCIHandleAllocFn>);
static_assert(std::is_same_v<decltype(&OCIHandleFree), OCIHandleFreeFn>);
static_assert(std::is_same_v<decltype(&OCIDescriptorFree), OCIDescriptorFreeFn>);
static_assert(std::is_same_v<decltype(&OCIAttrSet), OCIAttrSetFn>);
static_assert(std::is_same_v<decltype(&OCIAttrGet), OCIAttrGetFn>);
static_assert(std::is_same_v<decltype(&OCIServerAttach), OCIServerAttachFn>);
static_assert(std::is_same_v<decltype(&OCIServerDetach), OCIServerDetachFn>);
static_assert(std::is_same_v<decltype(&OCISessionBegin), OCISessionBeginFn>);
static_assert(std::is_same_v<decltype(&OCISessionEnd), OCISessionEndFn>);
static_assert(std::is_same_v<decltype(&OCIStmtPrepare), OCIStmtPrepareFn>);
static_assert(std::is_same_v<decltype(&OCIStmtExecute), OCIStmtExecuteFn>);
static_assert(std::is_same_v<decltype(&OCIParamGet), OCIParamGetFn>);
static_assert(std::is_same_v<decltype(&OCIDefineByPos), OCIDefineByPosFn>);
static_assert(std::is_same_v<decltype(&OCIBindByName), OCIBindByNameFn>);
static_assert(std::is_same_v<decltype(&OCIStmtFetch), OCIStmtFetchFn>);
static_assert(std::is_same_v<decltype(&OCIErrorGet), OCIErrorGetFn>);

namespace standin::oci {

std::string HomeOfModule(const std::string& modulePath) {
  std::string path = modulePath;
  for (int level = 0; level < 2; ++level) {
    const std::size_t separator = path.find_last_of("\\/");
    if (separator == std::string::npos) {
      return {};
    }
    path.resize(separator);
  }
  return path;
}

}  // namespace standin::oci

namespace {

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

bool initialized = false;

template <typename Kind>
Kind* As(const void* handle, ub4 type) {
  auto* base = static_cast<Handle*>(const_cast<void*>(handle));
  if (base == nullptr || base->alive != kAlive || base->type != type) {
    return nullptr;
  }
  return static_cast<Kind*>(base);
}

std::string Upper(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return text;
}

// Records the server's error on the error handle; OCI_ERROR.
sword Fail(Error* error, const std::string& text) {
  if (error != nullptr) {
    error->present = true;
    error->text = text;
    error->code = 0;
    if (text.rfind("ORA-", 0) == 0) {
      std::from_chars(text.data() + 4, text.data() + text.size(), error->code);
    }
  }
  return OCI_ERROR;
}

void Clear(Error* error) {
  if (error != nullptr) {
    error->present = false;
    error->code = 0;
    error->text.clear();
  }
}

bool IsSelect(const std::string& sql) {
  std::size_t start = 0;
  while (start < sql.size() &&
         (std::isspace(static_cast<unsigned char>(sql[start])) || sql[start] == '(')) {
    ++start;
  }
  std::size_t end = start;
  while (end < sql.size() && std::isalpha(static_cast<unsigned char>(sql[end]))) {
    ++end;
  }
  const std::string verb = Upper(sql.substr(start, end - start));
  return verb == "SELECT" || verb == "WITH";
}

// The statement's placeholders, upper case without ':', outside quoted text.
std::vector<std::string> Placeholders(const std::string& sql) {
  std::vector<std::string> names;
  char quote = '\0';
  for (std::size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (quote != '\0') {
      if (c == quote) {
        quote = '\0';
      }
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      continue;
    }
    if (c != ':') {
      continue;
    }
    std::size_t end = i + 1;
    while (end < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[end])) ||
                                sql[end] == '_' || sql[end] == '$' || sql[end] == '#')) {
      ++end;
    }
    if (end > i + 1) {
      std::string name = Upper(sql.substr(i + 1, end - i - 1));
      if (std::find(names.begin(), names.end(), name) == names.end()) {
        names.push_back(name);
      }
      i = end - 1;
    }
  }
  return names;
}

// A bound value as text, read the way its external type says.
bool ReadBind(const Bind& bind, std::string& value, std::string& problem) {
  value.clear();
  if (bind.indicator != nullptr && *bind.indicator == -1) {
    return true;  // NULL
  }
  const char* bytes = static_cast<const char*>(bind.value);
  switch (bind.dataType) {
    case SQLT_STR: {
      if (bytes == nullptr || bind.size <= 0) {
        return true;
      }
      const void* zero = std::memchr(bytes, '\0', static_cast<std::size_t>(bind.size));
      const std::size_t length = zero != nullptr ? static_cast<const char*>(zero) - bytes
                                                 : static_cast<std::size_t>(bind.size);
      value.assign(bytes, length);
      return true;
    }
    case SQLT_CHR:
    case SQLT_AFC: {
      const std::size_t length =
          bind.length != nullptr ? *bind.length : static_cast<std::size_t>(std::max(bind.size, 0));
      if (bytes != nullptr) {
        value.assign(bytes, length);
      }
      return true;
    }
    case SQLT_INT: {
      long long number = 0;
      if (bind.size == 1) {
        number = *reinterpret_cast<const std::int8_t*>(bytes);
      } else if (bind.size == 2) {
        std::int16_t n;
        std::memcpy(&n, bytes, 2);
        number = n;
      } else if (bind.size == 4) {
        std::int32_t n;
        std::memcpy(&n, bytes, 4);
        number = n;
      } else if (bind.size == 8) {
        std::int64_t n;
        std::memcpy(&n, bytes, 8);
        number = n;
      } else {
        problem = "ORA-01459: invalid length for variable character string";
        return false;
      }
      value = std::to_string(number);
      return true;
    }
    default:
      problem = "ORA-03115: unsupported network datatype or representation";
      return false;
  }
}

// Puts one column's value into its define; OCI_SUCCESS, OCI_SUCCESS_WITH_INFO
// (truncated, with an indicator) or OCI_ERROR.
sword WriteDefine(const Define& define, const std::string& value, bool isNull, Error* error) {
  if (define.code != nullptr) {
    *define.code = 0;
  }
  if (isNull) {
    if (define.indicator == nullptr) {
      return Fail(error, "ORA-01405: fetched column value is NULL");
    }
    *define.indicator = -1;
    if (define.code != nullptr) {
      *define.code = 1405;
    }
    return OCI_SUCCESS;
  }
  if (define.indicator != nullptr) {
    *define.indicator = 0;
  }
  char* out = static_cast<char*>(define.value);
  const std::size_t room = static_cast<std::size_t>(std::max(define.size, 0));
  switch (define.dataType) {
    case SQLT_STR:
    case SQLT_CHR:
    case SQLT_AFC: {
      const std::size_t terminator = define.dataType == SQLT_STR ? 1 : 0;
      const bool fits = value.size() + terminator <= room;
      const std::size_t copied = fits ? value.size() : (room >= terminator ? room - terminator : 0);
      if (out != nullptr && copied > 0) {
        std::memcpy(out, value.data(), copied);
      }
      if (out != nullptr && terminator != 0 && room > 0) {
        out[copied] = '\0';
      }
      if (define.length != nullptr) {
        *define.length = static_cast<ub2>(copied);
      }
      if (!fits) {
        if (define.indicator == nullptr) {
          return Fail(error, "ORA-01406: fetched column value was truncated");
        }
        *define.indicator = static_cast<sb2>(std::min<std::size_t>(value.size(), 32767));
        if (define.code != nullptr) {
          *define.code = 1406;
        }
        Fail(error, "ORA-01406: fetched column value was truncated");
        return OCI_SUCCESS_WITH_INFO;
      }
      return OCI_SUCCESS;
    }
    case SQLT_INT: {
      long long number = 0;
      const auto [end, problem] =
          std::from_chars(value.data(), value.data() + value.size(), number);
      if (problem != std::errc() || end != value.data() + value.size()) {
        return Fail(error, "ORA-01722: invalid number");
      }
      if (room == 4 && number >= std::numeric_limits<std::int32_t>::min() &&
          number <= std::numeric_limits<std::int32_t>::max()) {
        const std::int32_t n = static_cast<std::int32_t>(number);
        std::memcpy(out, &n, 4);
      } else if (room == 8) {
        const std::int64_t n = number;
        std::memcpy(out, &n, 8);
      } else {
        return Fail(error, "ORA-01455: converting column overflows integer datatype");
      }
      if (define.length != nullptr) {
        *define.length = static_cast<ub2>(room);
      }
      return OCI_SUCCESS;
    }
    default:
      return Fail(error, "ORA-03115: unsupported network datatype or representation");
  }
}

// Fills the defines with the statement's next row.
sword FetchRow(Statement& statement, Error* error) {
  if (statement.nextRow >= statement.result.rows.size()) {
    Fail(error, "ORA-01403: no data found");
    return OCI_NO_DATA;
  }
  const std::vector<std::string>& row = statement.result.rows[statement.nextRow++];
  sword outcome = OCI_SUCCESS;
  for (const auto& define : statement.defines) {
    if (define->position == 0 || define->position > statement.result.columns.size()) {
      return Fail(error, "ORA-01007: variable not in select list");
    }
    const std::size_t column = define->position - 1;
    const std::string value = column < row.size() ? row[column] : std::string();
    const sword status = WriteDefine(*define, value, value.empty(), error);
    if (status == OCI_ERROR) {
      return status;
    }
    if (status == OCI_SUCCESS_WITH_INFO) {
      outcome = status;
    }
  }
  return outcome;
}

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

sword OCIAttrSet(void* target, ub4 targetType, void* value, ub4 size, ub4 attribute,
                 OCIError* errorHandle) {
  Error* error = As<Error>(errorHandle, OCI_HTYPE_ERROR);
  if (error == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  Clear(error);
  if (targetType == OCI_HTYPE_SVCCTX) {
    Service* service = As<Service>(target, OCI_HTYPE_SVCCTX);
    if (service == nullptr) {
      return OCI_INVALID_HANDLE;
    }
    if (attribute == OCI_ATTR_SERVER) {
      service->server = As<Server>(value, OCI_HTYPE_SERVER);
      return service->server != nullptr ? OCI_SUCCESS : OCI_INVALID_HANDLE;
    }
    if (attribute == OCI_ATTR_SESSION) {
      service->session = As<Session>(value, OCI_HTYPE_SESSION);
      return service->session != nullptr ? OCI_SUCCESS : OCI_INVALID_HANDLE;
    }
  } else if (targetType == OCI_HTYPE_SESSION) {
    Session* session = As<Session>(target, OCI_HTYPE_SESSION);
    if (session == nullptr) {
      return OCI_INVALID_HANDLE;
    }
    const std::string text =
        value != nullptr ? std::string(static_cast<const char*>(value), size) : std::string();
    if (attribute == OCI_ATTR_USERNAME) {
      session->user = text;
      return OCI_SUCCESS;
    }
    if (attribute == OCI_ATTR_PASSWORD) {
      session->password = text;
      return OCI_SUCCESS;
    }
  } else if (As<Handle>(target, targetType) == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  return Fail(error, "ORA-24315: illegal attribute type");
}

sword OCIAttrGet(const void* target, ub4 targetType, void* value, ub4* size, ub4 attribute,
                 OCIError* errorHandle) {
  Error* error = As<Error>(errorHandle, OCI_HTYPE_ERROR);
  if (error == nullptr || value == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  Clear(error);
  if (targetType == OCI_HTYPE_STMT) {
    Statement* statement = As<Statement>(target, OCI_HTYPE_STMT);
    if (statement == nullptr) {
      return OCI_INVALID_HANDLE;
    }
    if (attribute == OCI_ATTR_PARAM_COUNT) {
      if (!statement->executed) {
        return Fail(error, "ORA-24338: statement handle not executed");
      }
      *static_cast<ub4*>(value) = static_cast<ub4>(statement->result.columns.size());
      return OCI_SUCCESS;
    }
    if (attribute == OCI_ATTR_ROW_COUNT) {
      *static_cast<ub4*>(value) = static_cast<ub4>(statement->nextRow);
      return OCI_SUCCESS;
    }
    if (attribute == OCI_ATTR_STMT_TYPE) {
      *static_cast<ub2*>(value) = statement->isSelect ? OCI_STMT_SELECT : ub2{0};
      return OCI_SUCCESS;
    }
  } else if (targetType == OCI_DTYPE_PARAM) {
    Param* param = As<Param>(target, OCI_DTYPE_PARAM);
    if (param == nullptr) {
      return OCI_INVALID_HANDLE;
    }
    if (attribute == OCI_ATTR_NAME) {
      *static_cast<const text**>(value) = reinterpret_cast<const text*>(param->name.c_str());
      if (size != nullptr) {
        *size = static_cast<ub4>(param->name.size());
      }
      return OCI_SUCCESS;
    }
    if (attribute == OCI_ATTR_DATA_TYPE) {
      *static_cast<ub2*>(value) = param->dataType;
      return OCI_SUCCESS;
    }
    if (attribute == OCI_ATTR_DATA_SIZE) {
      *static_cast<ub2*>(value) = param->dataSize;
      return OCI_SUCCESS;
    }
  } else if (targetType == OCI_HTYPE_SVCCTX) {
    Service* service = As<Service>(target, OCI_HTYPE_SVCCTX);
    if (service == nullptr) {
      return OCI_INVALID_HANDLE;
    }
    if (attribute == OCI_ATTR_SERVER) {
      *static_cast<void**>(value) = service->server;
      return OCI_SUCCESS;
    }
    if (attribute == OCI_ATTR_SESSION) {
      *static_cast<void**>(value) = service->session;
      return OCI_SUCCESS;
    }
  } else if (As<Handle>(target, targetType) == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  return Fail(error, "ORA-24315: illegal attribute type");
}

sword OCIServerAttach(OCIServer* serverHandle, OCIError* errorHandle, const text* link,
                      sb4 linkLength, ub4 /*mode*/) {
  Server* server = As<Server>(serverHandle, OCI_HTYPE_SERVER);
  Error* error = As<Error>(errorHandle, OCI_HTYPE_ERROR);
  if (server == nullptr || error == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  Clear(error);
  if (server->attached) {
    return Fail(error, "ORA-24309: already connected to a server");
  }
  // The alias is resolved when the session begins.
  server->alias =
      link != nullptr && linkLength > 0
          ? std::string(reinterpret_cast<const char*>(link), static_cast<std::size_t>(linkLength))
          : std::string();
  server->attached = true;
  return OCI_SUCCESS;
}

sword OCIServerDetach(OCIServer* serverHandle, OCIError* errorHandle, ub4 /*mode*/) {
  Server* server = As<Server>(serverHandle, OCI_HTYPE_SERVER);
  Error* error = As<Error>(errorHandle, OCI_HTYPE_ERROR);
  if (server == nullptr || error == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  Clear(error);
  if (!server->attached) {
    return Fail(error, "ORA-24324: service handle not initialized");
  }
  server->attached = false;
  return OCI_SUCCESS;
}

sword OCISessionBegin(OCISvcCtx* serviceHandle, OCIError* errorHandle, OCISession* sessionHandle,
                      ub4 credentials, ub4 mode) {
  Service* service = As<Service>(serviceHandle, OCI_HTYPE_SVCCTX);
  Error* error = As<Error>(errorHandle, OCI_HTYPE_ERROR);
  Session* session = As<Session>(sessionHandle, OCI_HTYPE_SESSION);
  if (service == nullptr || error == nullptr || session == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  Clear(error);
  if (service->server == nullptr || !service->server->attached) {
    return Fail(error, "ORA-24327: need explicit attach before authenticating a user");
  }
  if (session->begun) {
    return Fail(error, "ORA-24313: user already authenticated");
  }
  if (credentials != OCI_CRED_RDBMS) {
    // No operating-system authentication on the stand-in.
    return Fail(error, "ORA-01017: invalid username/password; logon denied");
  }
  if (mode != OCI_DEFAULT && mode != OCI_SYSDBA) {
    return Fail(error, "ORA-01031: insufficient privileges");
  }
  standin::DatabaseError refusal;
  if (!standin::LogOn(service->server->env->oracleHome, service->server->alias, session->user,
                      session->password, mode == OCI_SYSDBA, session->ticket, refusal)) {
    return Fail(error, refusal.text);
  }
  session->begun = true;
  session->lost = false;
  service->session = session;
  return OCI_SUCCESS;
}

sword OCISessionEnd(OCISvcCtx* serviceHandle, OCIError* errorHandle, OCISession* sessionHandle,
                    ub4 /*mode*/) {
  Service* service = As<Service>(serviceHandle, OCI_HTYPE_SVCCTX);
  Error* error = As<Error>(errorHandle, OCI_HTYPE_ERROR);
  if (service == nullptr || error == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  Clear(error);
  Session* session =
      sessionHandle != nullptr ? As<Session>(sessionHandle, OCI_HTYPE_SESSION) : service->session;
  if (session == nullptr || !session->begun) {
    return Fail(error, "ORA-24313: user not authenticated");
  }
  session->begun = false;
  standin::LogOff(session->ticket);
  if (service->session == session) {
    service->session = nullptr;
  }
  return OCI_SUCCESS;
}

sword OCIStmtPrepare(OCIStmt* statementHandle, OCIError* errorHandle, const text* sql,
                     ub4 sqlLength, ub4 language, ub4 /*mode*/) {
  Statement* statement = As<Statement>(statementHandle, OCI_HTYPE_STMT);
  Error* error = As<Error>(errorHandle, OCI_HTYPE_ERROR);
  if (statement == nullptr || error == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  Clear(error);
  if (language < 1 || language > 3) {  // native, version 7, version 8 syntax
    return Fail(error, "ORA-24316: illegal handle type");
  }
  statement->sql =
      sql != nullptr ? std::string(reinterpret_cast<const char*>(sql), sqlLength) : std::string();
  statement->prepared = true;
  statement->executed = false;
  statement->isSelect = IsSelect(statement->sql);
  statement->binds.clear();
  statement->defines.clear();
  statement->result = {};
  statement->nextRow = 0;
  return OCI_SUCCESS;
}

sword OCIBindByName(OCIStmt* statementHandle, OCIBind** bindHandle, OCIError* errorHandle,
                    const text* placeholder, sb4 placeholderLength, void* value, sb4 valueSize,
                    ub2 dataType, void* indicator, ub2* actualLength, ub2* /*returnCode*/,
                    ub4 maxArrayLength, ub4* /*currentElements*/, ub4 /*mode*/) {
  Statement* statement = As<Statement>(statementHandle, OCI_HTYPE_STMT);
  Error* error = As<Error>(errorHandle, OCI_HTYPE_ERROR);
  if (statement == nullptr || error == nullptr || bindHandle == nullptr || placeholder == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  Clear(error);
  if (!statement->prepared) {
    return Fail(error, "ORA-24337: statement handle not prepared");
  }
  if (maxArrayLength != 0) {
    return Fail(error, "ORA-03115: unsupported network datatype or representation");
  }
  std::string name(reinterpret_cast<const char*>(placeholder),
                   placeholderLength >= 0
                       ? static_cast<std::size_t>(placeholderLength)
                       : std::strlen(reinterpret_cast<const char*>(placeholder)));
  if (!name.empty() && name.front() == ':') {
    name.erase(0, 1);
  }
  name = Upper(name);
  const std::vector<std::string> known = Placeholders(statement->sql);
  if (std::find(known.begin(), known.end(), name) == known.end()) {
    return Fail(error, "ORA-01036: illegal variable name/number");
  }
  auto bind = std::make_unique<Bind>();
  bind->name = name;
  bind->value = value;
  bind->size = valueSize;
  bind->dataType = dataType;
  bind->indicator = static_cast<sb2*>(indicator);
  bind->length = actualLength;
  auto& binds = statement->binds;
  binds.erase(std::remove_if(binds.begin(), binds.end(),
                             [&](const std::unique_ptr<Bind>& b) { return b->name == name; }),
              binds.end());
  *bindHandle = reinterpret_cast<OCIBind*>(static_cast<Handle*>(bind.get()));
  binds.push_back(std::move(bind));
  return OCI_SUCCESS;
}

sword OCIStmtExecute(OCISvcCtx* serviceHandle, OCIStmt* statementHandle, OCIError* errorHandle,
                     ub4 iterations, ub4 /*rowOffset*/, const OCISnapshot* /*snapshotIn*/,
                     OCISnapshot* /*snapshotOut*/, ub4 /*mode*/) {
  Service* service = As<Service>(serviceHandle, OCI_HTYPE_SVCCTX);
  Statement* statement = As<Statement>(statementHandle, OCI_HTYPE_STMT);
  Error* error = As<Error>(errorHandle, OCI_HTYPE_ERROR);
  if (service == nullptr || statement == nullptr || error == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  Clear(error);
  if (!statement->prepared) {
    return Fail(error, "ORA-24337: statement handle not prepared");
  }
  if (service->session == nullptr || !service->session->begun) {
    return Fail(error, "ORA-03114: not connected to ORACLE");
  }
  if (iterations == 0 && !statement->isSelect) {
    return Fail(error, "ORA-24333: zero iteration count");
  }
  std::vector<standin::BindValue> values;
  for (const std::string& name : Placeholders(statement->sql)) {
    const auto found =
        std::find_if(statement->binds.begin(), statement->binds.end(),
                     [&](const std::unique_ptr<Bind>& bind) { return bind->name == name; });
    if (found == statement->binds.end()) {
      return Fail(error, "ORA-01008: not all variables bound");
    }
    std::string value;
    std::string problem;
    if (!ReadBind(**found, value, problem)) {
      return Fail(error, problem);
    }
    values.push_back({name, value});
  }
  statement->executed = false;
  statement->result = {};
  statement->nextRow = 0;
  // After end-of-file on its channel the client knows it is no longer connected.
  if (service->session->lost) {
    return Fail(error, "ORA-03114: not connected to ORACLE");
  }
  standin::DatabaseError refusal;
  if (!standin::Execute(service->session->ticket, statement->sql, values, statement->result,
                        refusal)) {
    if (refusal.text.rfind("ORA-03113", 0) == 0) {
      service->session->lost = true;
    }
    return Fail(error, refusal.text);
  }
  statement->executed = true;
  if (statement->isSelect && iterations > 0 && !statement->defines.empty()) {
    return FetchRow(*statement, error);
  }
  return OCI_SUCCESS;
}

sword OCIParamGet(const void* handle, ub4 handleType, OCIError* errorHandle, void** parameter,
                  ub4 position) {
  Error* error = As<Error>(errorHandle, OCI_HTYPE_ERROR);
  Statement* statement = As<Statement>(handle, OCI_HTYPE_STMT);
  if (error == nullptr || statement == nullptr || handleType != OCI_HTYPE_STMT ||
      parameter == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  Clear(error);
  if (!statement->executed) {
    return Fail(error, "ORA-24338: statement handle not executed");
  }
  const auto& columns = statement->result.columns;
  if (position == 0 || position > columns.size()) {
    return Fail(error, "ORA-24334: no descriptor for this position");
  }
  const standin::ResultColumn& column = columns[position - 1];
  auto param = std::make_unique<Param>();
  param->name = column.name;
  param->dataType = column.isNumber ? SQLT_NUM : SQLT_CHR;
  if (column.isNumber) {
    param->dataSize = 22;  // the server's internal number form
  } else {
    // The column's width is that of its longest value here: a client that
    // forgets the room for a terminating zero loses the last character.
    std::size_t widest = 1;
    for (const auto& row : statement->result.rows) {
      if (position - 1 < row.size()) {
        widest = std::max(widest, row[position - 1].size());
      }
    }
    param->dataSize = static_cast<ub2>(std::min<std::size_t>(widest, 4000));
  }
  *parameter = static_cast<Handle*>(param.release());
  return OCI_SUCCESS;
}

sword OCIDefineByPos(OCIStmt* statementHandle, OCIDefine** defineHandle, OCIError* errorHandle,
                     ub4 position, void* value, sb4 valueSize, ub2 dataType, void* indicator,
                     ub2* returnLength, ub2* returnCode, ub4 /*mode*/) {
  Statement* statement = As<Statement>(statementHandle, OCI_HTYPE_STMT);
  Error* error = As<Error>(errorHandle, OCI_HTYPE_ERROR);
  if (statement == nullptr || error == nullptr || defineHandle == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  Clear(error);
  if (!statement->prepared) {
    return Fail(error, "ORA-24337: statement handle not prepared");
  }
  if (position == 0) {
    return Fail(error, "ORA-01007: variable not in select list");
  }
  if (dataType != SQLT_STR && dataType != SQLT_CHR && dataType != SQLT_AFC &&
      dataType != SQLT_INT) {
    return Fail(error, "ORA-03115: unsupported network datatype or representation");
  }
  auto define = std::make_unique<Define>();
  define->position = position;
  define->value = value;
  define->size = valueSize;
  define->dataType = dataType;
  define->indicator = static_cast<sb2*>(indicator);
  define->length = returnLength;
  define->code = returnCode;
  auto& defines = statement->defines;
  defines.erase(
      std::remove_if(defines.begin(), defines.end(),
                     [&](const std::unique_ptr<Define>& d) { return d->position == position; }),
      defines.end());
  *defineHandle = reinterpret_cast<OCIDefine*>(static_cast<Handle*>(define.get()));
  defines.push_back(std::move(define));
  return OCI_SUCCESS;
}

sword OCIStmtFetch(OCIStmt* statementHandle, OCIError* errorHandle, ub4 rows, ub2 orientation,
                   ub4 /*mode*/) {
  Statement* statement = As<Statement>(statementHandle, OCI_HTYPE_STMT);
  Error* error = As<Error>(errorHandle, OCI_HTYPE_ERROR);
  if (statement == nullptr || error == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  Clear(error);
  if (!statement->executed || !statement->isSelect) {
    return Fail(error, "ORA-24338: statement handle not executed");
  }
  if (orientation != OCI_DEFAULT && orientation != OCI_FETCH_NEXT) {
    return Fail(error, "ORA-24391: invalid fetch operation under the current mode");
  }
  if (rows != 1) {
    // The stand-in fetches one row at a time, which is all the program asks.
    return Fail(error, "ORA-03115: unsupported network datatype or representation");
  }
  return FetchRow(*statement, error);
}

sword OCIErrorGet(void* handle, ub4 recordNumber, text* /*sqlState*/, sb4* errorCode, text* buffer,
                  ub4 bufferSize, ub4 type) {
  Error* error = As<Error>(handle, OCI_HTYPE_ERROR);
  if (error == nullptr || type != OCI_HTYPE_ERROR) {
    return OCI_INVALID_HANDLE;
  }
  if (recordNumber != 1 || !error->present) {
    return OCI_NO_DATA;
  }
  if (errorCode != nullptr) {
    *errorCode = error->code;
  }
  if (buffer != nullptr && bufferSize > 0) {
    // Each message ends in a line feed, as the real client writes it.
    const std::string message = error->text + "\n";
    const std::size_t copied = std::min<std::size_t>(message.size(), bufferSize - 1);
    std::memcpy(buffer, message.data(), copied);
    buffer[copied] = '\0';
  }
  return OCI_SUCCESS;
}
