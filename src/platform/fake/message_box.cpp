// Fake backend: boxes are recorded by the scripted view instead of shown.
#include "platform/message_box.h"

#include "platform/fake/scripted_view.h"

namespace platform {
namespace fake {

ScriptedView& View() {
  static ScriptedView view;
  return view;
}

void ResetView() {
  View() = ScriptedView{};
}

void RecordBox(BoxKind kind, const std::string& text, const std::string& caption) {
  ScriptedView& view = View();
  view.boxes.push_back({kind, text, caption});
  if (view.onBox) {
    view.onBox(view.boxes.back());
  }
}

}  // namespace fake

void ShowErrorBox(const std::string& text) {
  fake::RecordBox(fake::BoxKind::Error, text);
}

void ShowMessage(const std::string& text) {
  fake::RecordBox(fake::BoxKind::Message, text);
}

bool AskOkCancel(const std::string& text, const std::string& caption) {
  fake::RecordBox(fake::BoxKind::Question, text, caption);
  fake::ScriptedView& view = fake::View();
  if (view.questionAnswers.empty()) {
    return false;
  }
  const bool ok = view.questionAnswers.front();
  view.questionAnswers.erase(view.questionAnswers.begin());
  return ok;
}

}  // namespace platform
