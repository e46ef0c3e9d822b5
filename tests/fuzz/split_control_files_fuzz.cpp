// libFuzzer target: the control_files value as the server reports it, split
// into the control file list, on arbitrary values.
//
// Input: the value's bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/main_form.h"
#include "app/run_state.h"
#include "fuzz/fuzz_support.h"
#include "procedure/procedure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string value(reinterpret_cast<const char*>(data), size);
  static TMF form;
  MF = &form;
  form.Memo1.SetLines({""});

  SplitControlFiles(value);
  // Always at least the remainder, and never more text than was given.
  FUZZ_CHECK(!FileList.empty());
  std::size_t total = 0;
  for (std::size_t i = 0; i < FileList.size(); ++i) {
    total += FileList[i].size();
    // Only the last entry can hold a comma (the rest after two commas side by side).
    if (i + 1 < FileList.size()) {
      FUZZ_CHECK(FileList[i].find(',') == std::string::npos);
      FUZZ_CHECK(!FileList[i].empty());
    }
  }
  FUZZ_CHECK(total <= value.size());
  // A value without a comma that does not start with a blank is its own entry.
  if (value.find(',') == std::string::npos && !value.empty() && value[0] != ' ') {
    FUZZ_CHECK(FileList.size() == 1 && FileList[0] == value);
  }
  MF = nullptr;
  return 0;
}
