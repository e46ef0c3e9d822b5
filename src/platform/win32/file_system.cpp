// Win32 backend: whole-file operations with the ANSI file API. The system's
// last-error code is turned into the C library's error number, so that the
// caller's description reads as the C runtime's own would.
#include <windows.h>

#include <cerrno>

#include "platform/file_system.h"
#include "platform/native_files.h"

namespace platform {
namespace {

// The C runtime's own mapping for the codes these calls give; anything else
// becomes EINVAL, as the runtime does.
int ErrnoForLastError() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_CURRENT_DIRECTORY:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_CANNOT_MAKE:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    default:
      return EINVAL;
  }
}

bool Succeeded(BOOL result) {
  if (!result) {
    errno = ErrnoForLastError();
    return false;
  }
  return true;
}

}  // namespace

bool native::CopyFileReplacing(const std::string& from, const std::string& to) {
  return Succeeded(CopyFileA(from.c_str(), to.c_str(), FALSE));
}

bool native::CopyFileKeeping(const std::string& from, const std::string& to) {
  return Succeeded(CopyFileA(from.c_str(), to.c_str(), TRUE));
}

bool native::RenameFile(const std::string& from, const std::string& to) {
  return Succeeded(MoveFileA(from.c_str(), to.c_str()));
}

bool native::MoveFileReplacing(const std::string& from, const std::string& to) {
  // Write-through: the call returns only when the move is on the disk.
  return Succeeded(
      MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

bool native::RemoveFile(const std::string& path) {
  return Succeeded(DeleteFileA(path.c_str()));
}

bool CreateFolder(const std::string& path) {
  return Succeeded(CreateDirectoryA(path.c_str(), nullptr));
}

bool native::MakeFileWritable(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return Succeeded(FALSE);
  }
  if ((attributes & FILE_ATTRIBUTE_READONLY) == 0) {
    return true;
  }
  return Succeeded(SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY));
}

unsigned long LastSystemError() {
  return GetLastError();
}

}  // namespace platform
