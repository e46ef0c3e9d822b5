// Win32 service plumbing: one service per process (SERVICE_WIN32_OWN_PROCESS),
// so the dispatcher table's name is ignored and the service takes the name the
// manager started it under.
#include "service_host.h"

#include <windows.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "service_body.h"

namespace standin {
namespace {

// How long the manager should wait between two reports of a pending state.
constexpr DWORD kPendingWaitHintMs = 5000;
// The service's own exit code when its body refused to start.
constexpr DWORD kBodyDidNotStart = 1;

// The one service of this process. The control handler runs on the
// dispatcher's thread, the service's main function on a thread of its own;
// both report status, hence the lock.
class RunningService {
 public:
  bool Register(const std::string& name) {
    stopRequested_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (stopRequested_ == nullptr) {
      return false;
    }
    handle_ = RegisterServiceCtrlHandlerExA(name.c_str(), &RunningService::HandleControl, this);
    return handle_ != nullptr;
  }

  // serviceExitCode: the service's own code when the start failed, else 0.
  void Report(DWORD state, DWORD serviceExitCode = 0) {
    std::lock_guard<std::mutex> lock(mutex_);
    SERVICE_STATUS status{};
    status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    status.dwCurrentState = state;
    status.dwControlsAccepted =
        state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN : 0;
    status.dwWin32ExitCode = serviceExitCode != 0 ? ERROR_SERVICE_SPECIFIC_ERROR : NO_ERROR;
    status.dwServiceSpecificExitCode = serviceExitCode;
    const bool pending = state == SERVICE_START_PENDING || state == SERVICE_STOP_PENDING;
    status.dwCheckPoint = pending ? ++checkPoint_ : 0;
    status.dwWaitHint = pending ? kPendingWaitHintMs : 0;
    SetServiceStatus(handle_, &status);
  }

  void WaitForStop() { WaitForSingleObject(stopRequested_, INFINITE); }

 private:
  static DWORD WINAPI HandleControl(DWORD control, DWORD /*eventType*/, LPVOID /*eventData*/,
                                    LPVOID context) {
    auto* service = static_cast<RunningService*>(context);
    switch (control) {
      case SERVICE_CONTROL_STOP:
      case SERVICE_CONTROL_SHUTDOWN:
        service->Report(SERVICE_STOP_PENDING);
        SetEvent(service->stopRequested_);
        return NO_ERROR;
      case SERVICE_CONTROL_INTERROGATE:
        return NO_ERROR;
      default:
        return ERROR_CALL_NOT_IMPLEMENTED;
    }
  }

  std::mutex mutex_;
  SERVICE_STATUS_HANDLE handle_ = nullptr;
  HANDLE stopRequested_ = nullptr;
  DWORD checkPoint_ = 0;
};

RunningService theService;

void WINAPI ServiceMain(DWORD argc, LPSTR* argv) {
  const std::string name = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  if (!theService.Register(name)) {
    return;  // no status handle: nothing can be reported to the manager
  }
  theService.Report(SERVICE_START_PENDING);

  ServiceBody body(name);
  if (!body.Start()) {
    theService.Report(SERVICE_STOPPED, kBodyDidNotStart);
    return;
  }
  theService.Report(SERVICE_RUNNING);
  theService.WaitForStop();
  body.Stop();
  theService.Report(SERVICE_STOPPED);
}

}  // namespace

int RunServiceDispatcher() {
  char anyName[] = "";
  SERVICE_TABLE_ENTRYA table[] = {{anyName, ServiceMain}, {nullptr, nullptr}};
  if (!StartServiceCtrlDispatcherA(table)) {
    std::fprintf(stderr, "oracle_standin_service: not started by the service manager (error %lu)\n",
                 GetLastError());
    return 1;
  }
  return 0;
}

}  // namespace standin
