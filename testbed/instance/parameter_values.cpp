// The types of the parameters the stand-in knows, as the References give them,
// and the parameter reader's refusal of a value that does not fit.
#include "parameter_values.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "host_path.h"

namespace standin {

namespace {

enum class ValueType { Text, Boolean, Integer, Size };

ValueType TypeOf(const std::string& name) {
  static const char* const kBoolean[] = {"global_names", "log_archive_start",
                                         "o7_dictionary_accessibility", "timed_statistics"};
  static const char* const kInteger[] = {"db_block_buffers",
                                         "db_block_lru_latches",
                                         "db_block_size",
                                         "db_file_multiblock_read_count",
                                         "db_files",
                                         "dml_locks",
                                         "job_queue_processes",
                                         "log_archive_min_succeed_dest",
                                         "log_buffer",
                                         "log_checkpoint_interval",
                                         "log_checkpoint_timeout",
                                         "open_cursors",
                                         "processes",
                                         "sessions",
                                         "sort_area_size"};
  // Sizes may end in K or M (9.2: also G).
  static const char* const kSize[] = {"db_cache_size",        "java_pool_size", "large_pool_size",
                                      "pga_aggregate_target", "sga_max_size",   "shared_pool_size"};
  auto in = [&name](const auto& list) {
    return std::find(std::begin(list), std::end(list), name) != std::end(list);
  };
  return in(kBoolean)   ? ValueType::Boolean
         : in(kInteger) ? ValueType::Integer
         : in(kSize)    ? ValueType::Size
                        : ValueType::Text;
}

// Parameters that take a list of values.
bool TakesList(const std::string& name) {
  return name == "control_files" || name == "ifile" || name == "rollback_segments" ||
         name == "service_names";
}

bool IsDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool IsSize(const InstanceState& state, const std::string& value) {
  if (value.empty() || IsDigits(value)) {
    return IsDigits(value);
  }
  const char unit = static_cast<char>(std::toupper(static_cast<unsigned char>(value.back())));
  const bool known = unit == 'K' || unit == 'M' || (unit == 'G' && state.Generation() >= 92);
  return known && IsDigits(value.substr(0, value.size() - 1));
}

}  // namespace

std::string RefuseParameterValues(const InstanceState& state, const Parameter& setting) {
  const ValueType type = TypeOf(setting.name);
  if (setting.values.size() > 1 && !TakesList(setting.name)) {
    return "LRM-00112: multiple values not allowed for parameter '" + setting.name + "'";
  }
  for (const std::string& value : setting.values) {
    if (type == ValueType::Boolean && !EqualNoCase(value, "TRUE") && !EqualNoCase(value, "FALSE")) {
      // Oracle8i Error Messages write "boolean", Oracle9i "Boolean".
      return "LRM-00105: '" + value + "' is not a legal " +
             (state.Generation() >= 92 ? "Boolean" : "boolean") + " for '" + setting.name + "'";
    }
    if ((type == ValueType::Integer && !IsDigits(value)) ||
        (type == ValueType::Size && !IsSize(state, value))) {
      return "LRM-00104: '" + value + "' is not a legal integer for '" + setting.name + "'";
    }
  }
  return "";
}

}  // namespace standin
