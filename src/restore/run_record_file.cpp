#include "restore/run_record_file.h"

#include "paramfile/whole_text_file.h"
#include "platform/file_queries.h"
#include "platform/process.h"

std::string RunRecordPath(const std::string& sid) {
  return platform::ExecutableDirectory() + "\\keldprep-" + sid + ".run";
}

RecordRead ReadRunRecordFile(const std::string& path, RunRecord& record, std::string& error) {
  platform::FoundFile found;
  if (!platform::FindFile(path, found)) {
    return RecordRead::Missing;
  }
  std::string text;
  if (found.isFolder || !ReadWholeTextFile(path, text)) {
    error = "it cannot be read";
    return RecordRead::Damaged;
  }
  return ParseRunRecord(text, record, error) ? RecordRead::Read : RecordRead::Damaged;
}

bool WriteRunRecordFile(const std::string& path, const RunRecord& record) {
  return ReplaceWholeTextFile(path, FormatRunRecord(record));
}
