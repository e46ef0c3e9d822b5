// The caller's buffers read and written by their external types: bound
// variables as text for the server, result values into the defines.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "bind_define_values.h"
#include "error_handle.h"
#include "handles.h"

namespace standin::oci {

namespace {

// Puts one column's value into its define; OCI_SUCCESS, OCI_SUCCESS_WITH_INFO
// (truncated, with an indicator) or OCI_ERROR.
sword WriteDefine(const Define& define, const std::string& value, bool isNull, Error* error) {
  if (define.code != nullptr) {
    *define.code = 0;
  }
  if (isNull) {
    if (define.indicator == nullptr) {
      return Fail(error, "ORA-01405: fetched column value is NULL");
    }
    *define.indicator = -1;
    if (define.code != nullptr) {
      *define.code = 1405;
    }
    return OCI_SUCCESS;
  }
  if (define.indicator != nullptr) {
    *define.indicator = 0;
  }
  char* out = static_cast<char*>(define.value);
  const std::size_t room = static_cast<std::size_t>(std::max(define.size, 0));
  switch (define.dataType) {
    case SQLT_STR:
    case SQLT_CHR:
    case SQLT_AFC: {
      const std::size_t terminator = define.dataType == SQLT_STR ? 1 : 0;
      const bool fits = value.size() + terminator <= room;
      const std::size_t copied = fits ? value.size() : (room >= terminator ? room - terminator : 0);
      if (out != nullptr && copied > 0) {
        std::memcpy(out, value.data(), copied);
      }
      if (out != nullptr && terminator != 0 && room > 0) {
        out[copied] = '\0';
      }
      if (define.length != nullptr) {
        *define.length = static_cast<ub2>(copied);
      }
      if (!fits) {
        if (define.indicator == nullptr) {
          return Fail(error, "ORA-01406: fetched column value was truncated");
        }
        *define.indicator = static_cast<sb2>(std::min<std::size_t>(value.size(), 32767));
        if (define.code != nullptr) {
          *define.code = 1406;
        }
        Fail(error, "ORA-01406: fetched column value was truncated");
        return OCI_SUCCESS_WITH_INFO;
      }
      return OCI_SUCCESS;
    }
    case SQLT_INT: {
      long long number = 0;
      const auto [end, problem] =
          std::from_chars(value.data(), value.data() + value.size(), number);
      if (problem != std::errc() || end != value.data() + value.size()) {
        return Fail(error, "ORA-01722: invalid number");
      }
      if (room == 4 && number >= std::numeric_limits<std::int32_t>::min() &&
          number <= std::numeric_limits<std::int32_t>::max()) {
        const std::int32_t n = static_cast<std::int32_t>(number);
        std::memcpy(out, &n, 4);
      } else if (room == 8) {
        const std::int64_t n = number;
        std::memcpy(out, &n, 8);
      } else {
        return Fail(error, "ORA-01455: converting column overflows integer datatype");
      }
      if (define.length != nullptr) {
        *define.length = static_cast<ub2>(room);
      }
      return OCI_SUCCESS;
    }
    default:
      return Fail(error, "ORA-03115: unsupported network datatype or representation");
  }
}

}  // namespace

bool ReadBind(const Bind& bind, std::string& value, std::string& problem) {
  value.clear();
  if (bind.indicator != nullptr && *bind.indicator == -1) {
    return true;  // NULL
  }
  const char* bytes = static_cast<const char*>(bind.value);
  switch (bind.dataType) {
    case SQLT_STR: {
      if (bytes == nullptr || bind.size <= 0) {
        return true;
      }
      const void* zero = std::memchr(bytes, '\0', static_cast<std::size_t>(bind.size));
      const std::size_t length = zero != nullptr ? static_cast<const char*>(zero) - bytes
                                                 : static_cast<std::size_t>(bind.size);
      value.assign(bytes, length);
      return true;
    }
    case SQLT_CHR:
    case SQLT_AFC: {
      const std::size_t length =
          bind.length != nullptr ? *bind.length : static_cast<std::size_t>(std::max(bind.size, 0));
      if (bytes != nullptr) {
        value.assign(bytes, length);
      }
      return true;
    }
    case SQLT_INT: {
      long long number = 0;
      if (bind.size == 1) {
        number = *reinterpret_cast<const std::int8_t*>(bytes);
      } else if (bind.size == 2) {
        std::int16_t n;
        std::memcpy(&n, bytes, 2);
        number = n;
      } else if (bind.size == 4) {
        std::int32_t n;
        std::memcpy(&n, bytes, 4);
        number = n;
      } else if (bind.size == 8) {
        std::int64_t n;
        std::memcpy(&n, bytes, 8);
        number = n;
      } else {
        problem = "ORA-01459: invalid length for variable character string";
        return false;
      }
      value = std::to_string(number);
      return true;
    }
    default:
      problem = "ORA-03115: unsupported network datatype or representation";
      return false;
  }
}

sword FetchRow(Statement& statement, Error* error) {
  if (statement.nextRow >= statement.result.rows.size()) {
    Fail(error, "ORA-01403: no data found");
    return OCI_NO_DATA;
  }
  const std::vector<std::string>& row = statement.result.rows[statement.nextRow++];
  sword outcome = OCI_SUCCESS;
  for (const auto& define : statement.defines) {
    if (define->position == 0 || define->position > statement.result.columns.size()) {
      return Fail(error, "ORA-01007: variable not in select list");
    }
    const std::size_t column = define->position - 1;
    const std::string value = column < row.size() ? row[column] : std::string();
    const sword status = WriteDefine(*define, value, value.empty(), error);
    if (status == OCI_ERROR) {
      return status;
    }
    if (status == OCI_SUCCESS_WITH_INFO) {
      outcome = status;
    }
  }
  return outcome;
}

}  // namespace standin::oci
