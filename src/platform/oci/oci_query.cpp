// The query over the Oracle Call Interface: the statement prepared, its
// placeholders bound, its columns defined as text, its rows fetched one by one.
#include <algorithm>
#include <memory>

#include "common/text_rules.h"
#include "platform/database.h"
#include "platform/oci/oci_session_impl.h"
#include "platform/query_rows.h"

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
  QueryRows rows;

  // The next row into the column buffers and from them into row.
  bool Fetch(const TOraSession::Impl& s, std::vector<TField>& row);

  void Free() {
    rows.Close();
    if (statement != nullptr) {
      f->HandleFree(statement, OCI_HTYPE_STMT);
      statement = nullptr;
    }
    columns.clear();
    binds.clear();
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
    std::vector<TField> row;
    for (const auto& column : q.columns) {
      row.emplace_back(column->name, std::string(), true);
    }
    q.rows.Open(std::move(row),
                [&q, &s](std::vector<TField>& fetched) { return q.Fetch(s, fetched); });
  } catch (...) {
    q.Free();
    throw;
  }
}

void TOraQuery::Close() {
  impl_->Free();
}

bool TOraQuery::Active() const {
  return impl_->rows.Active();
}

bool TOraQuery::IsEmpty() const {
  return impl_->rows.IsEmpty();
}

bool TOraQuery::Eof() const {
  return impl_->rows.Eof();
}

void TOraQuery::Next() {
  impl_->rows.Next();
}

TField TOraQuery::FieldByName(const std::string& name) const {
  return impl_->rows.FieldByName(name);
}

bool TOraQuery::Impl::Fetch(const TOraSession::Impl& s, std::vector<TField>& row) {
  const sword status = f->StmtFetch(statement, s.error, 1, OCI_FETCH_NEXT, OCI_DEFAULT);
  // The current row is whatever the client left in the buffers.
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const Column& column = *columns[i];
    const bool isNull = column.indicator == -1;
    row[i] = TField(column.name, isNull ? std::string() : column.buffer.c_str(), isNull);
  }
  if (status == OCI_NO_DATA) {
    return false;
  }
  s.Check(status, "OCIStmtFetch");
  // A value longer than its buffer arrives cut, with its full length in the
  // indicator (-2 when even that does not fit) and ORA-01406 on the error
  // handle: the row is refused with the client's text, never read cut.
  if (status == OCI_SUCCESS_WITH_INFO) {
    for (const auto& column : columns) {
      if (column->indicator > 0 || column->indicator == -2 || column->code == 1406) {
        throw EDatabaseError(oci_client::ErrorText(*f, s.error, OCI_ERROR, "OCIStmtFetch"));
      }
    }
  }
  return true;
}

}  // namespace platform
