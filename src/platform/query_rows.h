// The rows of an open query as the core reads them, kept once for the
// database backends: whether the query is open, empty or past its last row,
// which row is current and its columns by name. A backend only fetches each
// next row into it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/database.h"

namespace platform {

class QueryRows {
 public:
  // Puts the next row into row; false when there is none, and row then still
  // holds what the backend last left in it. A database error is thrown.
  using Fetch = std::function<bool(std::vector<TField>& row)>;

  // Starts on a statement's result and reads its first row. columns are the
  // row before any fetch: without any row they are found by name and read as
  // NULL. Closed again when the first fetch throws.
  void Open(std::vector<TField> columns, Fetch fetch);
  void Close();

  bool Active() const { return active_; }
  bool IsEmpty() const { return !active_ || empty_; }
  bool Eof() const { return !active_ || eof_; }
  void Next();
  // Past the last row the last row read stays current.
  TField FieldByName(const std::string& name) const;

 private:
  Fetch fetch_;
  std::vector<TField> row_;
  bool active_ = false;
  bool empty_ = true;
  bool eof_ = true;
};

}  // namespace platform
