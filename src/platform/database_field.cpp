// A column's value read as a number, the same whichever backend fetched it.
#include <charconv>
#include <limits>

#include "platform/database.h"

namespace platform {

std::int32_t TField::AsInteger() const {
  if (isNull_) {
    return 0;
  }
  std::int64_t number = 0;
  const char* begin = value_.data();
  const char* end = begin + value_.size();
  if (begin != end && *begin == '+') {
    ++begin;
  }
  const auto [stop, problem] = std::from_chars(begin, end, number);
  if (problem != std::errc() || stop != end || begin == end ||
      number < std::numeric_limits<std::int32_t>::min() ||
      number > std::numeric_limits<std::int32_t>::max()) {
    throw EDatabaseError("'" + value_ + "' is not a valid integer value for field '" + name_ + "'");
  }
  return static_cast<std::int32_t>(number);
}

}  // namespace platform
