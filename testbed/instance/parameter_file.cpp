// The stand-in's server parameter file lines ("*.name=value"), parameters set
// one over another, and the names each release knows.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "host_path.h"
#include "instance.h"

namespace standin {

bool ParseParameterLine(const std::string& line, const std::string& sid, Parameter& parameter) {
  std::string text = Trim(line);
  if (text.empty() || text[0] == '#') {
    return false;
  }
  // The value ends at a comment outside quotes.
  char quote = 0;
  size_t equals = std::string::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
      }
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '#') {
      text.resize(i);
      break;
    } else if (c == '=' && equals == std::string::npos) {
      equals = i;
    }
  }
  if (equals == std::string::npos) {
    return false;
  }
  std::string name = Lower(Trim(text.substr(0, equals)));
  size_t dot = name.find('.');
  if (dot != std::string::npos) {
    std::string owner = name.substr(0, dot);
    if (owner != "*" && !EqualNoCase(owner, sid)) {
      return false;
    }
    name = name.substr(dot + 1);
  }
  parameter.name = name;
  parameter.values.clear();
  std::string value = text.substr(equals + 1);
  std::string current;
  bool any = false;
  quote = 0;
  auto finish = [&]() {
    std::string item = Trim(current);
    if (item.size() >= 2 && (item.front() == '\'' || item.front() == '"') &&
        item.back() == item.front()) {
      item = item.substr(1, item.size() - 2);
    }
    if (!item.empty()) {
      parameter.values.push_back(item);
    }
    current.clear();
  };
  for (char c : value) {
    if (quote != 0) {
      current += c;
      if (c == quote) {
        quote = 0;
      }
    } else if (c == '\'' || c == '"') {
      quote = c;
      current += c;
    } else if (c == ',') {
      finish();
    } else if (c == '(' || c == ')') {
      continue;
    } else {
      current += c;
    }
    any = true;
  }
  finish();
  return any || !name.empty();
}

void SetParameter(std::vector<Parameter>& parameters, const Parameter& parameter) {
  for (Parameter& existing : parameters) {
    if (existing.name == parameter.name) {
      existing.values = parameter.values;
      return;
    }
  }
  parameters.push_back(parameter);
}

bool KnownParameterName(const InstanceState& state, const std::string& name) {
  // Parameters every release here knows (the ones the scenarios and the
  // product use, and a few common ones).
  static const char* const kAll[] = {"audit_trail",
                                     "background_dump_dest",
                                     "compatible",
                                     "control_files",
                                     "core_dump_dest",
                                     "db_block_buffers",
                                     "db_block_size",
                                     "db_domain",
                                     "db_file_multiblock_read_count",
                                     "db_files",
                                     "db_name",
                                     "dml_locks",
                                     "global_names",
                                     "ifile",
                                     "job_queue_processes",
                                     "large_pool_size",
                                     "log_archive_dest",
                                     "log_archive_duplex_dest",
                                     "log_archive_format",
                                     "log_archive_min_succeed_dest",
                                     "log_archive_start",
                                     "log_buffer",
                                     "log_checkpoint_interval",
                                     "log_checkpoint_timeout",
                                     "max_dump_file_size",
                                     "nls_date_format",
                                     "nls_language",
                                     "nls_territory",
                                     "o7_dictionary_accessibility",
                                     "open_cursors",
                                     "processes",
                                     "remote_login_passwordfile",
                                     "rollback_segments",
                                     "sessions",
                                     "shared_pool_size",
                                     "sort_area_size",
                                     "timed_statistics",
                                     "user_dump_dest"};
  static const char* const kSince81[] = {"instance_name", "java_pool_size", "service_names",
                                         "db_block_lru_latches"};
  static const char* const kSince92[] = {
      "spfile",         "db_cache_size",        "undo_management", "undo_tablespace",
      "undo_retention", "pga_aggregate_target", "sga_max_size",    "fast_start_mttr_target"};
  auto in = [&name](const auto& list) {
    return std::find(std::begin(list), std::end(list), name) != std::end(list);
  };
  if (in(kAll) || (state.Generation() >= 81 && in(kSince81)) ||
      (state.Generation() >= 92 && in(kSince92))) {
    return true;
  }
  const int numbered = state.Generation() >= 92 ? 10 : state.Generation() >= 81 ? 5 : 0;
  for (int n = 1; n <= numbered; ++n) {
    if (name == "log_archive_dest_" + std::to_string(n) ||
        name == "log_archive_dest_state_" + std::to_string(n)) {
      return true;
    }
  }
  auto extra = state.faults.find("extra_parameters");
  if (extra != state.faults.end()) {
    for (const std::string& item : Split(extra->second, ',')) {
      if (Lower(Trim(item)) == name) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace standin
