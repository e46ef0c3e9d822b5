// Fake backend: the scripted view answers the file dialog from its script.
#include "platform/file_dialog.h"

#include "platform/fake/scripted_view.h"

namespace platform {

bool ExecuteOpenDialog(TOpenDialog& dialog) {
  fake::ScriptedView& view = fake::View();
  view.dialogsShown.push_back(dialog.FileName());
  if (view.dialogAnswers.empty()) {
    return false;
  }
  const fake::DialogAnswer answer = view.dialogAnswers.front();
  view.dialogAnswers.erase(view.dialogAnswers.begin());
  if (answer.onShow) {
    answer.onShow();
  }
  if (!answer.confirmed) {
    return false;
  }
  dialog.SetFileName(answer.fileName);
  return true;
}

}  // namespace platform
