// libFuzzer target: a run record as it may be found on disk, damaged in any
// way. It is refused with a reason or read; a record read comes back the same
// through its own text.
//
// Input: the record's text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "restore/run_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  RunRecord record;
  std::string error;
  if (!ParseRunRecord(text, record, error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(text.find("\ninstance=" + record.instance) != std::string::npos);
  RunRecord again;
  FUZZ_CHECK(ParseRunRecord(FormatRunRecord(record), again, error));
  FUZZ_CHECK(FormatRunRecord(again) == FormatRunRecord(record));
  return 0;
}
