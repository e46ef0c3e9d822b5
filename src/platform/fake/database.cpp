// Fake backend of the database session: the test answers logons and
// statements (fake_database.h).
#include <algorithm>

#include "common/text_rules.h"
#include "platform/database.h"
#include "platform/fake/fake_database.h"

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
  bool active = false;
  std::vector<fake::FakeRow> rows;
  std::size_t current = 0;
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
  impl_->rows =
      database.onQuery ? database.onQuery(statement, Params) : std::vector<fake::FakeRow>{};
  impl_->current = 0;
  impl_->active = true;
}

void TOraQuery::Close() {
  impl_->active = false;
  impl_->rows.clear();
  impl_->current = 0;
}

bool TOraQuery::Active() const {
  return impl_->active;
}

bool TOraQuery::IsEmpty() const {
  return !impl_->active || impl_->rows.empty();
}

bool TOraQuery::Eof() const {
  return !impl_->active || impl_->current >= impl_->rows.size();
}

void TOraQuery::Next() {
  if (!Eof()) {
    ++impl_->current;
  }
}

TField TOraQuery::FieldByName(const std::string& name) const {
  if (impl_->active && !impl_->rows.empty()) {
    // Past the last row the last row read stays current.
    const fake::FakeRow& row = impl_->rows[std::min(impl_->current, impl_->rows.size() - 1)];
    for (const auto& [column, value] : row) {
      if (UpperCaseAZ(column) == UpperCaseAZ(name)) {
        return TField(column, value, false);
      }
    }
  }
  throw EDatabaseError("Field '" + name + "' not found");
}

}  // namespace platform
