// The database session and its query object: log on to an Oracle server as a
// user, with the SYSDBA privilege or plainly, run a statement and read its rows.
// The backend talks to the Oracle client library installed on the machine.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// An error the server or the client reports, with its whole text
// ("ORA-01017: invalid username/password; logon denied"). The one error type
// the program's procedure catches around opening the session.
class EDatabaseError : public std::runtime_error {
 public:
  explicit EDatabaseError(const std::string& message) : std::runtime_error(message) {}
};

// The client library could not be loaded or lacks a function; the text names
// the library's full path. Not a database error: nothing reached the server.
class EClientLibraryError : public std::runtime_error {
 public:
  explicit EClientLibraryError(const std::string& message) : std::runtime_error(message) {}
};

enum TConnectMode { cmNormal, cmSysOper, cmSysDBA };

// Full path of the client library of an Oracle home: on Windows
// oracleHome + "\BIN\oci.dll".
std::string OracleClientLibraryPath(const std::string& oracleHome);

class TOraQuery;

class TOraSession {
 public:
  TOraSession();
  ~TOraSession();
  TOraSession(const TOraSession&) = delete;
  TOraSession& operator=(const TOraSession&) = delete;

  std::string ClientLibrary;  // full path; loaded by the first Open, never by bare name
  std::string Server;         // connect string (TNS alias)
  std::string Username;
  std::string Password;
  TConnectMode ConnectMode = cmSysDBA;

  // Logs on; nothing when already connected. EDatabaseError when the server
  // refuses, EClientLibraryError when the client library is unusable.
  void Open();
  // Logs off, closing the queries first; nothing when not connected. Never throws.
  void Close();
  bool Connected() const;

  struct Impl;

 private:
  friend class TOraQuery;
  std::unique_ptr<Impl> impl_;
};

// One column of the current row.
class TField {
 public:
  TField(std::string name, std::string value, bool isNull)
      : name_(std::move(name)), value_(std::move(value)), isNull_(isNull) {}
  const std::string& FieldName() const { return name_; }
  bool IsNull() const { return isNull_; }
  // A NULL reads as empty text.
  const std::string& AsString() const { return value_; }
  // A NULL reads as 0; text that is not a 32-bit integer is an EDatabaseError.
  std::int32_t AsInteger() const;

 private:
  std::string name_;
  std::string value_;
  bool isNull_;
};

class TOraQuery {
 public:
  explicit TOraQuery(TOraSession& session);
  ~TOraQuery();
  TOraQuery(const TOraQuery&) = delete;
  TOraQuery& operator=(const TOraQuery&) = delete;

  // The statement's lines, sent joined by line breaks.
  std::vector<std::string> SQL;
  // Values for the statement's placeholders, by name without ':' (any letter
  // case); a placeholder without a value is bound as NULL.
  std::map<std::string, std::string> Params;

  // Runs the statement and reads its first row. EDatabaseError when the
  // session is not connected or the server rejects the statement.
  void Open();
  void Close();
  bool Active() const;
  // No row at all (also when not active).
  bool IsEmpty() const;
  // Past the last row (also when not active).
  bool Eof() const;
  void Next();
  // The column of the current row, its name matched without regard to case.
  TField FieldByName(const std::string& name) const;

  struct Impl;

 private:
  friend class TOraSession;
  TOraSession& session_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
