// libFuzzer target: the new control file's name and the control_files value
// that lists it, on arbitrary control file names, directories and values.
//
// Input: one byte choosing the release, the last control file, NUL, the backup
// directory, NUL, the old value, NUL, the new path.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/run_state.h"
#include "fuzz/fuzz_support.h"
#include "storage/control_file_name.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const int releaseKind = static_cast<unsigned char>(input[0]) % 3;
  input.remove_prefix(1);
  const std::string lastControlFile = fuzz::NextField(input);
  const std::string backupDir = fuzz::NextField(input);
  const std::string oldValue = fuzz::NextField(input);
  const std::string newPath = fuzz::NextField(input);

  const std::string path = NewControlFilePath(lastControlFile, backupDir, releaseKind);
  FUZZ_CHECK(path.starts_with(backupDir + "\\"));
  FUZZ_CHECK(path.size() <= backupDir.size() + 1 + lastControlFile.size() + 12);

  std::string newValue = "untouched";
  if (ExtendControlFilesValue(oldValue, newPath, releaseKind, newValue)) {
    FUZZ_CHECK(newValue.find(newPath) != std::string::npos);
    FUZZ_CHECK(newValue.size() > oldValue.size());
    // The extended list is again a complete list, which takes one more, for
    // a new path of the form the program makes (a folder, "\", a name); a
    // path that would close its own quotes has been refused above.
    if (newPath.back() != '\\') {
      std::string again = "untouched";
      FUZZ_CHECK(ExtendControlFilesValue(newValue, "C:\\B\\X.CTL", releaseKind, again));
    }
  } else {
    FUZZ_CHECK(newValue == "untouched");
  }
  return 0;
}
