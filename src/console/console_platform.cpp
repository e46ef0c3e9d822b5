// The platform's boxes, file dialog and application requests answered by the
// active console view. Without one, what would be shown goes to standard
// error and every question is answered Cancel.
#include <cstdio>

#include "console/console_view.h"
#include "platform/application.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"

namespace {

// Without a view: the line on standard error.
void ToStandardError(const std::string& line) {
  std::fputs((line + "\n").c_str(), stderr);
}

}  // namespace

namespace platform {

void ShowErrorBox(const std::string& text) {
  if (console::ConsoleView* view = console::ActiveView()) {
    view->ErrorBox(text);
  } else {
    ToStandardError("ERROR! " + text);
  }
}

void ShowMessage(const std::string& text) {
  if (console::ConsoleView* view = console::ActiveView()) {
    view->Message(text);
  } else {
    ToStandardError("[message] " + text);
  }
}

bool AskOkCancel(const std::string& text, const std::string& caption) {
  if (console::ConsoleView* view = console::ActiveView()) {
    return view->Question(text, caption);
  }
  ToStandardError("[" + caption + "] " + text);
  return false;
}

bool ExecuteOpenDialog(TOpenDialog& dialog) {
  console::ConsoleView* view = console::ActiveView();
  return view != nullptr && view->OpenDialog(dialog);
}

void RunApplication(TMF&) {}

void CloseMainWindow() {}

void TerminateApplication() {
  if (console::ConsoleView* view = console::ActiveView()) {
    view->Terminate();
  }
}

void RepaintMainWindow() {
  if (console::ConsoleView* view = console::ActiveView()) {
    view->Flush();
  }
}

void ShowException(const std::string& message) {
  if (console::ConsoleView* view = console::ActiveView()) {
    view->Exception(message);
  } else {
    ToStandardError("[exception] " + message);
  }
}

}  // namespace platform
