#include "platform/query_rows.h"

#include <utility>

#include "common/text_rules.h"

namespace platform {

void QueryRows::Open(std::vector<TField> columns, Fetch fetch) {
  Close();
  row_ = std::move(columns);
  fetch_ = std::move(fetch);
  active_ = true;
  eof_ = false;
  try {
    Next();
  } catch (...) {
    Close();
    throw;
  }
  empty_ = eof_;
}

void QueryRows::Close() {
  fetch_ = nullptr;
  row_.clear();
  active_ = false;
  empty_ = true;
  eof_ = true;
}

void QueryRows::Next() {
  if (!active_ || eof_) {
    return;
  }
  if (!fetch_(row_)) {
    eof_ = true;
  }
}

TField QueryRows::FieldByName(const std::string& name) const {
  if (active_) {
    for (const TField& field : row_) {
      if (UpperCaseAZ(field.FieldName()) == UpperCaseAZ(name)) {
        if (empty_) {
          return TField(field.FieldName(), std::string(), true);
        }
        return field;
      }
    }
  }
  throw EDatabaseError("Field '" + name + "' not found");
}

}  // namespace platform
