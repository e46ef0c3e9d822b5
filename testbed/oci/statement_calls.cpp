// Statements: preparing the text, binding its placeholders, and executing it
// on the simulated instance.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "instance/session_access.h"

#include "bind_define_values.h"
#include "error_handle.h"
#include "handles.h"
#include "statement_text.h"

using namespace standin::oci;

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
