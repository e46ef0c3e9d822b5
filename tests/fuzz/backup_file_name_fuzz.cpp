// libFuzzer target: names for new files in the backup directory, with
// arbitrary existing paths, files already in the directory and counters,
// over the native files (drive C: under the current directory).
//
// Input: one byte for the counter, the existing path, NUL, then the names of
// files already in the backup directory, separated by NUL.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "app/main_form.h"
#include "fuzz/fuzz_support.h"
#include "platform/fake/fixed_clock.h"
#include "platform/fake/scripted_view.h"
#include "platform/file_queries.h"
#include "storage/backup_file_name.h"

namespace {

constexpr char kFolder[] = "c/BK";

// A name the native file system can hold as one file of the folder.
bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos && name.size() < 200;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("KELDPREP_DRIVE_ROOT", std::filesystem::current_path().c_str(), 1);
  platform::fake::SetLocalTime({2003, 3, 31, 9, 5, 7});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  std::string_view input(reinterpret_cast<const char*>(data), size);
  // The counter is raised one name at a time from 0 in a run: it stays small.
  const std::int32_t counter = static_cast<unsigned char>(input[0]);
  input.remove_prefix(1);
  const std::string existingPath = fuzz::NextField(input);
  std::error_code error;
  std::filesystem::remove_all(kFolder, error);
  std::filesystem::create_directories(kFolder);
  while (!input.empty()) {
    const std::string name = fuzz::NextField(input);
    if (PlainName(name)) {
      fuzz::WriteBytes(std::string(kFolder) + "/" + name, "");
    }
  }
  std::remove("ou310303.log");
  platform::fake::ResetView();
  TMF form;
  MF = &form;
  form.BackupDir = "C:\\BK";
  form.BackupNameCounter = counter;

  const std::string name = UniqueBackupFileName(existingPath);
  FUZZ_CHECK(name.starts_with("C:\\BK\\"));
  FUZZ_CHECK(!platform::FileExists(name));
  FUZZ_CHECK(form.BackupNameCounter >= counter);
  const std::size_t folderEnd = existingPath.find_last_of("\\:");
  const std::string fileName =
      folderEnd == std::string::npos ? existingPath : existingPath.substr(folderEnd + 1);
  const bool renamed = name != "C:\\BK\\" + fileName;
  // A numbered name is journalled; the file's own name is not.
  FUZZ_CHECK(renamed == (form.Memo1.Lines().size() > 1));
  MF = nullptr;
  return 0;
}
