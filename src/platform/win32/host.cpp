// Win32 backend: Windows sockets 1.1 and the computer name.
#include "platform/host.h"

// winsock2.h must come before windows.h.
#include <winsock2.h>

#include <windows.h>

#include <cstring>
#include <vector>

namespace platform {

std::uint32_t LastErrorCode() {
  return GetLastError();
}

bool StartSocketLibrary() {
  WSADATA data;
  return WSAStartup(MAKEWORD(1, 1), &data) == 0;
}

bool QueryHostName(std::size_t bufferBytes, std::string& name) {
  std::vector<char> buffer(bufferBytes + 1, '\0');
  if (gethostname(buffer.data(), static_cast<int>(bufferBytes)) != 0) {
    return false;
  }
  name.assign(buffer.data());
  return true;
}

bool LookUpHostAddresses(const std::string& hostName, std::vector<std::string>& addresses) {
  addresses.clear();
  const hostent* host = gethostbyname(hostName.c_str());
  if (host == nullptr) {
    return false;
  }
  for (char** entry = host->h_addr_list; entry != nullptr && *entry != nullptr; ++entry) {
    in_addr address;
    std::memcpy(&address, *entry, sizeof address);
    addresses.push_back(inet_ntoa(address));
  }
  return true;
}

bool QueryComputerName(std::string& name) {
  // Room for the longest name the system allows; asked again if it reports more.
  std::vector<char> buffer(MAX_COMPUTERNAME_LENGTH + 1);
  for (int attempt = 0; attempt < 2; ++attempt) {
    DWORD size = static_cast<DWORD>(buffer.size());
    if (GetComputerNameA(buffer.data(), &size)) {
      name.assign(buffer.data(), size);
      return true;
    }
    if (GetLastError() != ERROR_BUFFER_OVERFLOW || size <= buffer.size()) {
      return false;
    }
    buffer.resize(size);
  }
  return false;
}

}  // namespace platform
