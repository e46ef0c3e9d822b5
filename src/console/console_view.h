// The console view of the main window: the journal view's lines printed as
// they are added, boxes printed and answered by rule, the directory dialog
// answered with the directory given on the command line. While a view lives
// it answers the platform's boxes, dialog and application requests.
#pragma once

#include <string>

#include "console/console_text.h"
#include "platform/controls.h"

namespace console {

struct ViewRules {
  bool answerOk = false;  // the OK/Cancel question: OK when true, else Cancel
  std::string directory;  // the directory dialog's answer; empty: cancelled
};

class ConsoleView : public platform::ControlObserver {
 public:
  ConsoleView(TextOut& out, TextOut& err, ViewRules rules);
  ~ConsoleView() override;
  ConsoleView(const ConsoleView&) = delete;
  ConsoleView& operator=(const ConsoleView&) = delete;

  // Prints every line added to the memo from now on.
  void Watch(platform::TMemo& memo);
  void ControlChanged(platform::TControl& control, platform::ControlProperty property) override;

  // The platform's requests while this view is active.
  void ErrorBox(const std::string& text);
  void Message(const std::string& text);
  bool Question(const std::string& text, const std::string& caption);
  bool OpenDialog(platform::TOpenDialog& dialog);
  void Exception(const std::string& message);
  void Terminate() { terminateRequested_ = true; }
  void Flush();

  bool TerminateRequested() const { return terminateRequested_; }
  // ERROR! boxes and exceptions shown so far.
  int ErrorsShown() const { return errorsShown_; }
  // The text of the last ERROR! box: the last error entry of the journal.
  const std::string& LastError() const { return lastError_; }

 private:
  void PrintBoth(const std::string& line);

  TextOut& out_;
  TextOut& err_;
  ViewRules rules_;
  platform::TMemo* memo_ = nullptr;
  std::size_t printed_ = 0;
  bool terminateRequested_ = false;
  int errorsShown_ = 0;
  std::string lastError_;
};

// The view that answers the platform now; null when none.
ConsoleView* ActiveView();

}  // namespace console
