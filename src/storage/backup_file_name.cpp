#include "storage/backup_file_name.h"

#include "app/main_form.h"
#include "journal/journal.h"
#include "platform/file_queries.h"

std::string UniqueBackupFileName(const std::string& existingPath) {
  const std::size_t folderEnd = existingPath.find_last_of("\\:");
  const std::string fileName =
      folderEnd == std::string::npos ? existingPath : existingPath.substr(folderEnd + 1);
  const std::string folder = MF->BackupDir + "\\";
  std::string candidate = folder + fileName;
  if (!platform::FileExists(candidate)) {
    return candidate;
  }

  // Only the file name is numbered: a "." in the backup directory stays put.
  std::string name = fileName;
  const std::size_t dot = name.find('.');
  const std::size_t numberEnd = dot == std::string::npos ? name.size() : dot;
  std::int32_t n = 0;
  if (numberEnd > 0 && name[numberEnd - 1] >= '0' && name[numberEnd - 1] <= '9') {
    n = name[numberEnd - 1] - '0';
  }
  if (n < MF->BackupNameCounter) {
    n = MF->BackupNameCounter;
  }
  do {
    const std::size_t end = name.find('.') == std::string::npos ? name.size() : name.find('.');
    const std::size_t start = end > 0 ? end - 1 : 0;
    name = name.substr(0, start) + std::to_string(n) + name.substr(end);
    ++n;
    candidate = folder + name;
  } while (platform::FileExists(candidate));

  WriteJournal("Creating name " + candidate, kJournalPlain);
  if (MF->BackupNameCounter < n) {
    MF->BackupNameCounter = n;
  }
  return candidate;
}
