// Test control of the scripted view: no window; every box shown and every
// request to the application is recorded.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform::fake {

enum class BoxKind { Error, Message, Exception, Question };

struct ShownBox {
  BoxKind kind;
  std::string text;
  std::string caption = "";  // questions only
};

// How the operator answers one file dialog.
struct DialogAnswer {
  bool confirmed = false;
  std::string fileName;
  std::function<void()> onShow;  // what the dialog does meanwhile (e.g. change directory)
};

struct ScriptedView {
  std::vector<ShownBox> boxes;
  // Called as each box is shown, while the caller is held.
  std::function<void(const ShownBox&)> onBox;
  int closeRequests = 0;
  int terminateRequests = 0;
  int repaintRequests = 0;
  int runs = 0;
  // File dialogs: the name each was shown with, and the answers still to give
  // (none left: cancelled).
  std::vector<std::string> dialogsShown;
  std::vector<DialogAnswer> dialogAnswers;
  // OK/Cancel questions: the answers still to give, true for OK (none left:
  // Cancel).
  std::vector<bool> questionAnswers;
  // Called by RunApplication in place of a message loop.
  std::function<void()> onRun;
};

// The one scripted view of the process.
ScriptedView& View();

// Forgets everything recorded and the box hook.
void ResetView();

// Records a box as shown and calls the hook.
void RecordBox(BoxKind kind, const std::string& text, const std::string& caption = "");

}  // namespace platform::fake
