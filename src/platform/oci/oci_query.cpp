// The query over the Oracle Call Interface: the statement prepared, its
// placeholders bound, its columns defined as text, its rows fetched one by one.
#include <algorithm>
#include <memory>

#include "common/text_rules.h"
#include "platform/database.h"
#include "platform/oci/oci_session_impl.h"

namespace platform {

using namespace oci;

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
    for (const std::string& name : oci_client::Placeholders(sql)) {
      auto bound = std::make_unique<Impl::Bound>();
      bound->name = ":" + name;
      bound->indicator = -1;
      for (const auto& [given, value] : Params) {
        if (UpperCaseAZ(given) == UpperCaseAZ(name)) {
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
        throw EDatabaseError(oci_client::ErrorText(*q.f, s.error, OCI_ERROR, "OCIStmtFetch"));
      }
    }
  }
}

TField TOraQuery::FieldByName(const std::string& name) const {
  const Impl& q = *impl_;
  if (q.active) {
    for (const auto& column : q.columns) {
      if (UpperCaseAZ(column->name) == UpperCaseAZ(name)) {
        // Past the last row the last row read stays current.
        const bool isNull = q.empty || column->indicator == -1;
        return TField(column->name, isNull ? std::string() : column->buffer.c_str(), isNull);
      }
    }
  }
  throw EDatabaseError("Field '" + name + "' not found");
}

}  // namespace platform
