// The control files of the simulated database: what the server writes into
// them, and the checkpoint it raises in all of them while the database is
// mounted, so that a copy taken meanwhile never agrees with the rest again.
#include <cstdlib>

#include "host_path.h"
#include "instance_internal.h"

namespace standin {

std::int64_t ControlFileCheckpoint(const std::string& content) {
  size_t at = content.find("CHECKPOINT ");
  if (at == std::string::npos) {
    return 0;
  }
  return std::atoll(content.c_str() + at + 11);
}

void AdvanceControlFiles(const InstanceState& state) {
  if (state.status != Status::Mounted && state.status != Status::Open) {
    return;
  }
  std::vector<std::string> files = state.ControlFiles();
  if (files.empty()) {
    return;
  }
  std::string content;
  ReadWhole(files.front(), content);
  std::string dbName = state.ParameterValue("db_name");
  std::string next = "STANDIN CONTROLFILE " + Upper(dbName.empty() ? state.sid : dbName) +
                     "\r\nCHECKPOINT " + std::to_string(ControlFileCheckpoint(content) + 1) +
                     "\r\n";
  for (const std::string& file : files) {
    WriteWhole(file, next);
  }
}

}  // namespace standin
