// Win32 backend: the service control manager, read through the ANSI API.
#include "platform/services.h"

#include <windows.h>

#include <vector>

namespace platform {

ServiceListStatus ListActiveServices(std::size_t bufferBytes, std::vector<std::string>& names) {
  names.clear();
  SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  if (manager == nullptr) {
    return ServiceListStatus::NoManager;
  }

  // One call into the caller's buffer: services that do not fit are a failure,
  // not a reason to call again with more room.
  std::vector<char> buffer(bufferBytes);
  DWORD bytesNeeded = 0;
  DWORD count = 0;
  DWORD resume = 0;
  const BOOL listed =
      EnumServicesStatusA(manager, SERVICE_WIN32, SERVICE_ACTIVE,
                          reinterpret_cast<LPENUM_SERVICE_STATUSA>(buffer.data()),
                          static_cast<DWORD>(buffer.size()), &bytesNeeded, &count, &resume);

  ServiceListStatus status = ServiceListStatus::ListingFailed;
  if (listed) {
    const auto* services = reinterpret_cast<const ENUM_SERVICE_STATUSA*>(buffer.data());
    names.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
      names.emplace_back(services[i].lpServiceName);
    }
    status = ServiceListStatus::Ok;
  }
  CloseServiceHandle(manager);
  return status;
}

}  // namespace platform

namespace platform {

ServiceState QueryServiceState(const std::string& name) {
  SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
  if (manager == nullptr) {
    return ServiceState::Unknown;
  }
  ServiceState state = ServiceState::Unknown;
  SC_HANDLE service = OpenServiceA(manager, name.c_str(), SERVICE_QUERY_STATUS);
  if (service != nullptr) {
    SERVICE_STATUS status;
    if (QueryServiceStatus(service, &status)) {
      state = status.dwCurrentState == SERVICE_RUNNING   ? ServiceState::Running
              : status.dwCurrentState == SERVICE_STOPPED ? ServiceState::Stopped
                                                         : ServiceState::Other;
    }
    CloseServiceHandle(service);
  }
  CloseServiceHandle(manager);
  return state;
}

}  // namespace platform
