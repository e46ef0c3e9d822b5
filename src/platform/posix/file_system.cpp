// Native backend: whole-file operations with POSIX calls, which leave errno
// set on failure as the Windows C runtime's equivalents do.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/native_files.h"

namespace platform {
namespace {

// Closes the descriptor without disturbing the errno of an earlier failure.
void CloseKeepingErrno(int fd) {
  const int saved = errno;
  close(fd);
  errno = saved;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

bool native::CopyFileReplacing(const std::string& from, const std::string& to) {
  const int source = open(from.c_str(), O_RDONLY);
  if (source < 0) {
    return false;
  }
  struct stat sourceStat {};
  if (fstat(source, &sourceStat) != 0) {
    CloseKeepingErrno(source);
    return false;
  }
  if (!S_ISREG(sourceStat.st_mode)) {
    CloseKeepingErrno(source);
    errno = EISDIR;
    return false;
  }
  // Checked before the target is opened: truncating the source itself would
  // destroy the very bytes to be copied.
  struct stat targetStat {};
  if (stat(to.c_str(), &targetStat) == 0 && targetStat.st_dev == sourceStat.st_dev &&
      targetStat.st_ino == sourceStat.st_ino) {
    CloseKeepingErrno(source);
    errno = EEXIST;
    return false;
  }
  const int target = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (target < 0) {
    CloseKeepingErrno(source);
    return false;
  }
  std::vector<char> buffer(1 << 16);
  bool ok = true;
  for (;;) {
    const ssize_t got = read(source, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    if (!WriteAll(target, buffer.data(), static_cast<std::size_t>(got))) {
      ok = false;
      break;
    }
  }
  CloseKeepingErrno(source);
  if (close(target) != 0) {
    ok = false;
  }
  return ok;
}

bool native::MoveFileReplacing(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool native::RemoveFile(const std::string& path) {
  return unlink(path.c_str()) == 0;
}

}  // namespace platform
