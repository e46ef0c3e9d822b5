// The run record on disk: "keldprep-<SID>.run" in the program's folder, next
// to the saved basic parameters, written whole and replaced whole.
#pragma once

#include <string>

#include "restore/run_record.h"

// The record's path for an instance.
std::string RunRecordPath(const std::string& sid);

enum class RecordRead {
  Read,
  Missing,
  Damaged,  // the reason is in error
};

RecordRead ReadRunRecordFile(const std::string& path, RunRecord& record, std::string& error);

// False when it cannot be written whole (the file before stays).
bool WriteRunRecordFile(const std::string& path, const RunRecord& record);
