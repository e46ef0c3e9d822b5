#include "console/console_view.h"

namespace console {

namespace {

ConsoleView* active = nullptr;

}  // namespace

ConsoleView* ActiveView() {
  return active;
}

ConsoleView::ConsoleView(TextOut& out, TextOut& err, ViewRules rules)
    : out_(out), err_(err), rules_(std::move(rules)) {
  active = this;
}

ConsoleView::~ConsoleView() {
  if (memo_ != nullptr) {
    memo_->Bind(nullptr);
  }
  if (active == this) {
    active = nullptr;
  }
}

void ConsoleView::Watch(platform::TMemo& memo) {
  memo_ = &memo;
  printed_ = memo.Lines().size();
  memo.Bind(this);
}

void ConsoleView::ControlChanged(platform::TControl& control, platform::ControlProperty property) {
  if (&control != memo_) {
    return;
  }
  const std::vector<std::string>& lines = memo_->Lines();
  if (property == platform::ControlProperty::Lines) {
    printed_ = 0;  // replaced: shown anew
  }
  if (property != platform::ControlProperty::LinesAdded &&
      property != platform::ControlProperty::Lines) {
    return;
  }
  for (; printed_ < lines.size(); ++printed_) {
    out_.Write(lines[printed_]);
    out_.Write("\n");
  }
  out_.Flush();
}

void ConsoleView::PrintBoth(const std::string& line) {
  for (TextOut* stream : {&out_, &err_}) {
    stream->Write(line);
    stream->Write("\n");
    stream->Flush();
  }
}

void ConsoleView::ErrorBox(const std::string& text) {
  // The journal line is on standard output already.
  ++errorsShown_;
  lastError_ = text;
  err_.Write("ERROR! " + text + "\n");
  err_.Flush();
}

void ConsoleView::Message(const std::string& text) {
  PrintBoth("[message] " + text);
}

bool ConsoleView::Question(const std::string& text, const std::string& caption) {
  out_.Write("[" + caption + "] " + text + "\n");
  out_.Write(rules_.answerOk ? "[answer] OK (--yes)\n" : "[answer] Cancel (no --yes)\n");
  out_.Flush();
  return rules_.answerOk;
}

bool ConsoleView::OpenDialog(platform::TOpenDialog& dialog) {
  if (rules_.directory.empty()) {
    return false;
  }
  // A name in the directory, as the operator would pick it there: the dialog
  // keeps only its directory part.
  std::string directory = rules_.directory;
  while (!directory.empty() && directory.back() == '\\') {
    directory.pop_back();
  }
  // The name the dialog shows ("*.*", or the name part of an earlier choice).
  const std::string& shown = dialog.FileName();
  const std::size_t separator = shown.find_last_of("\\:");
  const std::string name = separator == std::string::npos ? shown : shown.substr(separator + 1);
  dialog.SetFileName(directory + "\\" + (name.empty() ? std::string("*.*") : name));
  return true;
}

void ConsoleView::Exception(const std::string& message) {
  ++errorsShown_;
  PrintBoth("[exception] " + message);
}

void ConsoleView::Flush() {
  out_.Flush();
  err_.Flush();
}

}  // namespace console
