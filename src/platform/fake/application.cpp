// Fake backend: the scripted view has no message loop; requests are recorded.
#include "platform/application.h"

#include "platform/fake/scripted_view.h"

namespace platform {
void RunApplication(TMF&) {
  ++fake::View().runs;
  if (fake::View().onRun) {
    fake::View().onRun();
  }
}

void CloseMainWindow() {
  ++fake::View().closeRequests;
}

void TerminateApplication() {
  ++fake::View().terminateRequests;
}

void RepaintMainWindow() {
  ++fake::View().repaintRequests;
}

void ShowException(const std::string& message) {
  fake::RecordBox(fake::BoxKind::Exception, message);
}

}  // namespace platform
