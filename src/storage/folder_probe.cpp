#include "storage/folder_probe.h"

#include <memory>

#include "platform/file_queries.h"
#include "platform/file_system.h"
#include "platform/text_file.h"

bool CanMakeFileIn(const std::string& folder) {
  if (!platform::FolderExists(folder)) {
    return false;
  }
  const std::string base =
      folder + (!folder.empty() && folder.back() == '\\' ? "" : "\\") + "keldprep";
  std::string probe = base + ".tmp";
  for (int n = 1; platform::FileExists(probe) && n < 100; ++n) {
    probe = base + std::to_string(n) + ".tmp";
  }
  if (platform::FileExists(probe)) {
    return false;
  }
  std::unique_ptr<platform::TextFile> file =
      platform::OpenTextFile(probe, platform::TextFileMode::Create);
  const bool made = file != nullptr && file->Write("keldprep\n") && file->Commit();
  file.reset();
  platform::RemoveFile(probe);
  return made;
}
