// Test control of the fake database: no client library; the test answers
// every logon and every statement, and sees what was asked.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform::fake {

// One row: column name (as the statement names it) to value.
using FakeRow = std::map<std::string, std::string>;

struct FakeLogon {
  std::string server;
  std::string username;
  std::string password;
  bool sysdba = false;
};

struct FakeDatabase {
  // Decides a logon: empty text lets it in, any other text is the database
  // error it fails with. Absent: every logon gets in.
  std::function<std::string(const FakeLogon&)> onLogon;
  // A logon let in leaves the session not connected all the same.
  bool connectsWithoutSession = false;
  // Answers a statement with its rows (the bound values given by name); an
  // exception of the database error type stands for the server's refusal.
  // Absent: no rows.
  std::function<std::vector<FakeRow>(const std::string& statement,
                                     const std::map<std::string, std::string>& params)>
      onQuery;
  std::vector<FakeLogon> logons;
  std::vector<std::string> statements;
};

FakeDatabase& Database();
// Forgets the hooks and everything recorded.
void ResetDatabase();

}  // namespace platform::fake
