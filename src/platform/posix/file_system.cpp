// Native backend: whole-file operations with POSIX calls, which leave errno
// set on failure as the Windows C runtime's equivalents do.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/file_system.h"
#include "platform/native_files.h"
#include "platform/posix/drive_path.h"

namespace platform {
namespace {

// Closes the descriptor without disturbing the errno of an earlier failure.
void CloseKeepingErrno(int fd) {
  const int saved = errno;
  close(fd);
  errno = saved;
}

// A file without its owner's write permission stands for a file with the
// read-only attribute, which Windows neither deletes nor replaces (even for an
// administrator, as root here).
bool ReadOnly(const std::string& hostPath) {
  struct stat status {};
  return stat(hostPath.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         (status.st_mode & S_IWUSR) == 0;
}

bool RefuseReadOnly(const std::string& hostPath) {
  if (ReadOnly(hostPath)) {
    errno = EACCES;
    return true;
  }
  return false;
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

// Copies the bytes; with replace false the copy fails (EEXIST) when the
// target exists.
static bool CopyBytes(const std::string& fromPath, const std::string& toPath, bool replace) {
  const std::string from = posix::HostFilePath(fromPath);
  const std::string to = posix::HostFilePath(toPath);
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
  if (replace && RefuseReadOnly(to)) {
    CloseKeepingErrno(source);
    return false;
  }
  const int target = open(to.c_str(), O_WRONLY | O_CREAT | (replace ? O_TRUNC : O_EXCL), 0666);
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
  // The copy carries the source's attributes, read-only included.
  if (ok && fchmod(target, sourceStat.st_mode & 07777) != 0) {
    ok = false;
  }
  if (close(target) != 0) {
    ok = false;
  }
  return ok;
}

bool native::CopyFileReplacing(const std::string& from, const std::string& to) {
  return CopyBytes(from, to, true);
}

bool native::CopyFileKeeping(const std::string& from, const std::string& to) {
  return CopyBytes(from, to, false);
}

bool native::MoveFileReplacing(const std::string& from, const std::string& to) {
  const std::string target = posix::HostFilePath(to);
  if (RefuseReadOnly(target)) {
    return false;
  }
  return std::rename(posix::HostFilePath(from).c_str(), target.c_str()) == 0;
}

bool native::RenameFile(const std::string& fromPath, const std::string& toPath) {
  const std::string from = posix::HostFilePath(fromPath);
  const std::string to = posix::HostFilePath(toPath);
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) {
    return false;
  }
  // A file system that cannot refuse by itself: asked first, then moved.
  struct stat status {};
  if (lstat(to.c_str(), &status) == 0) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool native::RemoveFile(const std::string& path) {
  const std::string file = posix::HostFilePath(path);
  if (RefuseReadOnly(file)) {
    return false;
  }
  return unlink(file.c_str()) == 0;
}

bool native::MakeFileWritable(const std::string& path) {
  const std::string file = posix::HostFilePath(path);
  struct stat status {};
  if (stat(file.c_str(), &status) != 0) {
    return false;
  }
  return (status.st_mode & S_IWUSR) != 0 || chmod(file.c_str(), status.st_mode | S_IWUSR) == 0;
}

bool CreateFolder(const std::string& path) {
  return mkdir(posix::HostFilePath(path).c_str(), 0777) == 0;
}

unsigned long LastSystemError() {
  return static_cast<unsigned long>(errno);
}

}  // namespace platform
