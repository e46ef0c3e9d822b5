// A query's result: describing its columns, defining where their values go,
// and fetching its rows one at a time.
#include <algorithm>
#include <memory>
#include <string>

#include "instance/session_access.h"

#include "bind_define_values.h"
#include "error_handle.h"
#include "handles.h"

using namespace standin::oci;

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
