// Fake backend of the database session: the test answers logons and
// statements (fake_database.h).
#include <algorithm>

#include "platform/database.h"
#include "platform/fake/fake_database.h"
#include "platform/query_rows.h"

namespace platform {
namespace fake {

FakeDatabase& Database() {
  static FakeDatabase database;
  return database;
}

void ResetDatabase() {
  Database() = FakeDatabase{};
}

}  // namespace fake

std::string OracleClientLibraryPath(const std::string& oracleHome) {
  return oracleHome + "\\BIN\\oci.dll";
}

struct TOraSession::Impl {
  bool connected = false;
  std::vector<TOraQuery*> queries;
};

struct TOraQuery::Impl {
  std::vector<fake::FakeRow> answer;  // the test's rows for the statement
  std::size_t fetched = 0;
  QueryRows rows;
};

TOraSession::TOraSession() : impl_(std::make_unique<Impl>()) {}

TOraSession::~TOraSession() {
  Close();
}

void TOraSession::Open() {
  if (Connected()) {
    return;
  }
  fake::FakeDatabase& database = fake::Database();
  const fake::FakeLogon logon{Server, Username, Password, ConnectMode == cmSysDBA};
  database.logons.push_back(logon);
  if (database.onLogon) {
    const std::string refusal = database.onLogon(logon);
    if (!refusal.empty()) {
      throw EDatabaseError(refusal);
    }
  }
  impl_->connected = !database.connectsWithoutSession;
}

void TOraSession::Close() {
  for (TOraQuery* query : impl_->queries) {
    query->Close();
  }
  impl_->connected = false;
}

bool TOraSession::Connected() const {
  return impl_->connected;
}

TOraQuery::TOraQuery(TOraSession& session) : session_(session), impl_(std::make_unique<Impl>()) {
  session_.impl_->queries.push_back(this);
}

TOraQuery::~TOraQuery() {
  auto& queries = session_.impl_->queries;
  queries.erase(std::remove(queries.begin(), queries.end(), this), queries.end());
}

void TOraQuery::Open() {
  Close();
  std::string statement;
  for (const std::string& line : SQL) {
    statement += (statement.empty() ? "" : "\n") + line;
  }
  if (!session_.Connected()) {
    throw EDatabaseError("ORA-03114: not connected to ORACLE");
  }
  fake::FakeDatabase& database = fake::Database();
  database.statements.push_back(statement);
  impl_->answer =
      database.onQuery ? database.onQuery(statement, Params) : std::vector<fake::FakeRow>{};
  impl_->fetched = 0;
  Impl* q = impl_.get();
  q->rows.Open({}, [q](std::vector<TField>& row) {
    if (q->fetched >= q->answer.size()) {
      return false;
    }
    row.clear();
    for (const auto& [column, value] : q->answer[q->fetched]) {
      row.emplace_back(column, value, false);
    }
    ++q->fetched;
    return true;
  });
}

void TOraQuery::Close() {
  impl_->rows.Close();
  impl_->answer.clear();
  impl_->fetched = 0;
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

}  // namespace platform
