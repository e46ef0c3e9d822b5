// The database session and query over the Oracle Call Interface (release 8.0
// subset), portable: only the loading of the library is the system's part.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <map>
#include <memory>

#include "platform/database.h"
#include "platform/oci/client_library.h"

namespace platform {

using namespace oci;

namespace oci_client {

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

}  // namespace oci_client

namespace {

std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return text;
}

// The error's text as OCIErrorGet gives it, without the line end the client
// puts after each message.
std::string ErrorText(const oci_client::Functions& f, OCIError* error, sword status,
                      const char* call) {
  if (status == OCI_INVALID_HANDLE) {
    return std::string("Oracle client: invalid handle in ") + call;
  }
  if (error != nullptr) {
    std::string buffer(OCI_ERROR_MAXMSG_SIZE * 4, '\0');
    sb4 code = 0;
    if (f.ErrorGet(error, 1, nullptr, &code, reinterpret_cast<text*>(buffer.data()),
                   static_cast<ub4>(buffer.size()), OCI_HTYPE_ERROR) == OCI_SUCCESS) {
      buffer.resize(std::min(buffer.find('\0'), buffer.size()));
      while (!buffer.empty() && std::isspace(static_cast<unsigned char>(buffer.back()))) {
        buffer.pop_back();
      }
      if (!buffer.empty()) {
        return buffer;
      }
    }
  }
  return std::string("Oracle client: ") + call + " failed with status " + std::to_string(status);
}

}  // namespace

struct TOraSession::Impl {
  const oci_client::Functions* f = nullptr;
  OCIEnv* env = nullptr;
  OCIError* error = nullptr;
  OCIServer* server = nullptr;
  OCISvcCtx* service = nullptr;
  OCISession* session = nullptr;
  bool attached = false;
  bool loggedOn = false;
  std::vector<TOraQuery*> queries;

  // Throws the error of a failed call.
  void Check(sword status, const char* call) const {
    if (status != OCI_SUCCESS && status != OCI_SUCCESS_WITH_INFO) {
      throw EDatabaseError(ErrorText(*f, error, status, call));
    }
  }

  template <typename Handle>
  void Allocate(Handle*& handle, ub4 type) {
    void* allocated = nullptr;
    const sword status = f->HandleAlloc(env, &allocated, type, 0, nullptr);
    if (status != OCI_SUCCESS) {
      throw EDatabaseError(ErrorText(*f, nullptr, status, "OCIHandleAlloc"));
    }
    handle = static_cast<Handle*>(allocated);
  }

  template <typename Handle>
  void Free(Handle*& handle, ub4 type) {
    if (handle != nullptr) {
      f->HandleFree(handle, type);
      handle = nullptr;
    }
  }

  // Logs off and frees every handle; errors on the way are of no use any more
  // (the instance may be gone).
  void Release() {
    if (loggedOn) {
      f->SessionEnd(service, error, session, OCI_DEFAULT);
      loggedOn = false;
    }
    if (attached) {
      f->ServerDetach(server, error, OCI_DEFAULT);
      attached = false;
    }
    Free(session, OCI_HTYPE_SESSION);
    Free(service, OCI_HTYPE_SVCCTX);
    Free(server, OCI_HTYPE_SERVER);
    Free(error, OCI_HTYPE_ERROR);
    Free(env, OCI_HTYPE_ENV);
  }

  void LogOn(const TOraSession& settings) {
    void* environment = nullptr;
    const sword status =
        f->EnvInit(reinterpret_cast<OCIEnv**>(&environment), OCI_DEFAULT, 0, nullptr);
    if (status != OCI_SUCCESS) {
      throw EDatabaseError(ErrorText(*f, nullptr, status, "OCIEnvInit"));
    }
    env = static_cast<OCIEnv*>(environment);
    Allocate(error, OCI_HTYPE_ERROR);
    Allocate(server, OCI_HTYPE_SERVER);
    Allocate(service, OCI_HTYPE_SVCCTX);
    Allocate(session, OCI_HTYPE_SESSION);

    const std::string& link = settings.Server;
    Check(f->ServerAttach(server, error, reinterpret_cast<const text*>(link.c_str()),
                          static_cast<sb4>(link.size()), OCI_DEFAULT),
          "OCIServerAttach");
    attached = true;
    Check(f->AttrSet(service, OCI_HTYPE_SVCCTX, server, 0, OCI_ATTR_SERVER, error), "OCIAttrSet");
    std::string user = settings.Username;
    std::string password = settings.Password;
    Check(f->AttrSet(session, OCI_HTYPE_SESSION, user.data(), static_cast<ub4>(user.size()),
                     OCI_ATTR_USERNAME, error),
          "OCIAttrSet");
    Check(f->AttrSet(session, OCI_HTYPE_SESSION, password.data(), static_cast<ub4>(password.size()),
                     OCI_ATTR_PASSWORD, error),
          "OCIAttrSet");
    const ub4 mode = settings.ConnectMode == cmSysDBA    ? OCI_SYSDBA
                     : settings.ConnectMode == cmSysOper ? OCI_SYSOPER
                                                         : OCI_DEFAULT;
    Check(f->SessionBegin(service, error, session, OCI_CRED_RDBMS, mode), "OCISessionBegin");
    loggedOn = true;
    Check(f->AttrSet(service, OCI_HTYPE_SVCCTX, session, 0, OCI_ATTR_SESSION, error), "OCIAttrSet");
  }
};

TOraSession::TOraSession() : impl_(std::make_unique<Impl>()) {}

TOraSession::~TOraSession() {
  Close();
}

void TOraSession::Open() {
  if (Connected()) {
    return;
  }
  impl_->f = &oci_client::LoadClientLibrary(ClientLibrary);
  try {
    impl_->LogOn(*this);
  } catch (...) {
    impl_->Release();
    throw;
  }
}

void TOraSession::Close() {
  for (TOraQuery* query : impl_->queries) {
    query->Close();
  }
  if (impl_->f != nullptr) {
    impl_->Release();
  }
}

bool TOraSession::Connected() const {
  return impl_->loggedOn;
}

std::int32_t TField::AsInteger() const {
  if (isNull_) {
    return 0;
  }
  std::int64_t number = 0;
  const char* begin = value_.data();
  const char* end = begin + value_.size();
  if (begin != end && *begin == '+') {
    ++begin;
  }
  const auto [stop, problem] = std::from_chars(begin, end, number);
  if (problem != std::errc() || stop != end || begin == end ||
      number < std::numeric_limits<std::int32_t>::min() ||
      number > std::numeric_limits<std::int32_t>::max()) {
    throw EDatabaseError("'" + value_ + "' is not a valid integer value for field '" + name_ + "'");
  }
  return static_cast<std::int32_t>(number);
}

struct TOraQuery::Impl {
  struct Column {
    std::string name;
    std::string buffer;  // what OCI fills: text with its terminating zero
    sb2 indicator = 0;
    ub2 length = 0;
    ub2 code = 0;
  };
  struct Bound {
    std::string name;
    std::string value;
    sb2 indicator = 0;
  };
  OCIStmt* statement = nullptr;
  const oci_client::Functions* f = nullptr;
  // Columns and binds keep their addresses while OCI holds them.
  std::vector<std::unique_ptr<Column>> columns;
  std::vector<std::unique_ptr<Bound>> binds;
  bool active = false;
  bool empty = true;
  bool eof = true;

  void Free() {
    if (statement != nullptr) {
      f->HandleFree(statement, OCI_HTYPE_STMT);
      statement = nullptr;
    }
    columns.clear();
    binds.clear();
    active = false;
    empty = true;
    eof = true;
  }
};

namespace {

// The placeholders of a statement (":name"), outside quoted text, each once.
std::vector<std::string> Placeholders(const std::string& sql) {
  std::vector<std::string> names;
  char quote = '\0';
  for (std::size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (quote != '\0') {
      if (c == quote) {
        quote = '\0';
      }
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ':' && i + 1 < sql.size() &&
               (std::isalnum(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '_')) {
      std::size_t end = i + 1;
      while (end < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[end])) ||
                                  sql[end] == '_' || sql[end] == '$' || sql[end] == '#')) {
        ++end;
      }
      std::string name = sql.substr(i + 1, end - i - 1);
      const bool seen = std::any_of(names.begin(), names.end(), [&](const std::string& known) {
        return UpperCase(known) == UpperCase(name);
      });
      if (!seen) {
        names.push_back(std::move(name));
      }
      i = end - 1;
    }
  }
  return names;
}

}  // namespace

TOraQuery::TOraQuery(TOraSession& session) : session_(session), impl_(std::make_unique<Impl>()) {
  session_.impl_->queries.push_back(this);
}

TOraQuery::~TOraQuery() {
  Close();
  auto& queries = session_.impl_->queries;
  queries.erase(std::remove(queries.begin(), queries.end(), this), queries.end());
}

void TOraQuery::Open() {
  Close();
  TOraSession::Impl& s = *session_.impl_;
  if (!s.loggedOn) {
    throw EDatabaseError("ORA-03114: not connected to ORACLE");
  }
  Impl& q = *impl_;
  q.f = s.f;
  std::string sql;
  for (std::size_t i = 0; i < SQL.size(); ++i) {
    sql += (i == 0 ? "" : "\n") + SQL[i];
  }
  try {
    s.Allocate(q.statement, OCI_HTYPE_STMT);
    s.Check(q.f->StmtPrepare(q.statement, s.error, reinterpret_cast<const text*>(sql.c_str()),
                             static_cast<ub4>(sql.size()), OCI_NTV_SYNTAX, OCI_DEFAULT),
            "OCIStmtPrepare");
    for (const std::string& name : Placeholders(sql)) {
      auto bound = std::make_unique<Impl::Bound>();
      bound->name = ":" + name;
      bound->indicator = -1;
      for (const auto& [given, value] : Params) {
        if (UpperCase(given) == UpperCase(name)) {
          bound->value = value;
          bound->indicator = 0;
        }
      }
      OCIBind* bind = nullptr;
      s.Check(q.f->BindByName(q.statement, &bind, s.error,
                              reinterpret_cast<const text*>(bound->name.c_str()),
                              static_cast<sb4>(bound->name.size()), bound->value.data(),
                              static_cast<sb4>(bound->value.size() + 1), SQLT_STR,
                              &bound->indicator, nullptr, nullptr, 0, nullptr, OCI_DEFAULT),
              "OCIBindByName");
      q.binds.push_back(std::move(bound));
    }
    // A query runs with no iteration; its rows come by fetching.
    s.Check(q.f->StmtExecute(s.service, q.statement, s.error, 0, 0, nullptr, nullptr, OCI_DEFAULT),
            "OCIStmtExecute");
    ub4 count = 0;
    s.Check(
        q.f->AttrGet(q.statement, OCI_HTYPE_STMT, &count, nullptr, OCI_ATTR_PARAM_COUNT, s.error),
        "OCIAttrGet");
    for (ub4 position = 1; position <= count; ++position) {
      void* parameter = nullptr;
      s.Check(q.f->ParamGet(q.statement, OCI_HTYPE_STMT, s.error, &parameter, position),
              "OCIParamGet");
      text* name = nullptr;
      ub4 nameLength = 0;
      ub2 type = 0;
      ub2 size = 0;
      sword status =
          q.f->AttrGet(parameter, OCI_DTYPE_PARAM, &name, &nameLength, OCI_ATTR_NAME, s.error);
      if (status == OCI_SUCCESS) {
        status =
            q.f->AttrGet(parameter, OCI_DTYPE_PARAM, &type, nullptr, OCI_ATTR_DATA_TYPE, s.error);
      }
      if (status == OCI_SUCCESS) {
        status =
            q.f->AttrGet(parameter, OCI_DTYPE_PARAM, &size, nullptr, OCI_ATTR_DATA_SIZE, s.error);
      }
      auto column = std::make_unique<Impl::Column>();
      if (status == OCI_SUCCESS && name != nullptr) {
        column->name.assign(reinterpret_cast<const char*>(name), nameLength);
      }
      q.f->DescriptorFree(parameter, OCI_DTYPE_PARAM);
      s.Check(status, "OCIAttrGet");
      // Numbers come as text: up to 38 digits, sign, point and exponent.
      const std::size_t room = type == SQLT_NUM ? 64 : std::size_t{size} + 1;
      column->buffer.assign(room, '\0');
      OCIDefine* define = nullptr;
      s.Check(q.f->DefineByPos(q.statement, &define, s.error, position, column->buffer.data(),
                               static_cast<sb4>(room), SQLT_STR, &column->indicator,
                               &column->length, &column->code, OCI_DEFAULT),
              "OCIDefineByPos");
      q.columns.push_back(std::move(column));
    }
    q.active = true;
    q.eof = false;
    Next();
    q.empty = q.eof;
  } catch (...) {
    q.Free();
    throw;
  }
}

void TOraQuery::Close() {
  impl_->Free();
}

bool TOraQuery::Active() const {
  return impl_->active;
}

bool TOraQuery::IsEmpty() const {
  return !impl_->active || impl_->empty;
}

bool TOraQuery::Eof() const {
  return !impl_->active || impl_->eof;
}

void TOraQuery::Next() {
  Impl& q = *impl_;
  if (!q.active || q.eof) {
    return;
  }
  TOraSession::Impl& s = *session_.impl_;
  const sword status = q.f->StmtFetch(q.statement, s.error, 1, OCI_FETCH_NEXT, OCI_DEFAULT);
  if (status == OCI_NO_DATA) {
    q.eof = true;
    return;
  }
  s.Check(status, "OCIStmtFetch");
  q.eof = false;
  // A value longer than its buffer arrives cut, with its full length in the
  // indicator (-2 when even that does not fit) and ORA-01406 on the error
  // handle: the row is refused with the client's text, never read cut.
  if (status == OCI_SUCCESS_WITH_INFO) {
    for (const auto& column : q.columns) {
      if (column->indicator > 0 || column->indicator == -2 || column->code == 1406) {
        throw EDatabaseError(ErrorText(*q.f, s.error, OCI_ERROR, "OCIStmtFetch"));
      }
    }
  }
}

TField TOraQuery::FieldByName(const std::string& name) const {
  const Impl& q = *impl_;
  if (q.active) {
    for (const auto& column : q.columns) {
      if (UpperCase(column->name) == UpperCase(name)) {
        // Past the last row the last row read stays current.
        const bool isNull = q.empty || column->indicator == -1;
        return TField(column->name, isNull ? std::string() : column->buffer.c_str(), isNull);
      }
    }
  }
  throw EDatabaseError("Field '" + name + "' not found");
}

}  // namespace platform
