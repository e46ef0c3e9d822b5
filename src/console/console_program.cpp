#include "console/console_program.h"

#include <exception>
#include <memory>

#include "app/main_form.h"
#include "app/run_state.h"
#include "common/text_rules.h"
#include "console/arguments.h"
#include "console/console_view.h"
#include "console/summary.h"
#include "platform/application.h"
#include "platform/console_input.h"
#include "platform/text_file.h"
#include "platform/written_files.h"
#include "procedure/run_report.h"
#include "session/data_module.h"

namespace {

// Long enough for any password; a longer first line is refused.
constexpr std::size_t kLongestLine = 4096;

std::string WithoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
    line.pop_back();
  }
  return line;
}

// The password from the file's first line, standard input, or typed without
// echo. False with the reason when there is none.
bool ReadPassword(const ConsoleArguments& arguments, console::TextIn& in, std::string& password,
                  std::string& problem) {
  if (arguments.passwordFileGiven) {
    std::unique_ptr<platform::TextFile> file =
        platform::OpenTextFile(arguments.passwordFile, platform::TextFileMode::Read);
    std::string piece;
    if (!file || (!file->ReadPiece(kLongestLine, piece) && file->Failed())) {
      problem = "cannot read the password file " + arguments.passwordFile;
      return false;
    }
    if (!piece.empty() && piece.back() != '\n' && piece.size() >= kLongestLine) {
      problem = "the first line of the password file " + arguments.passwordFile + " is too long";
      return false;
    }
    password = WithoutLineEnd(piece);
    if (password.empty()) {
      problem = "the first line of the password file " + arguments.passwordFile + " is empty";
      return false;
    }
    return true;
  }
  if (platform::StandardInputIsConsole()) {
    if (!platform::ReadLineWithoutEcho("Password of user SYS (INTERNAL for Oracle 8.0.4): ",
                                       password) ||
        password.empty()) {
      problem = "no password was typed";
      return false;
    }
    return true;
  }
  if (!in.ReadLine(password) || WithoutLineEnd(password).empty()) {
    problem =
        "no password on standard input (give --password-file FILE, or the password as "
        "the first line of standard input)";
    password.clear();
    return false;
  }
  password = WithoutLineEnd(password);
  return true;
}

// What the operator would do in the window before pressing a button.
void ApplySelections(TMF& form, const ConsoleArguments& arguments, const std::string& password) {
  if (arguments.sidGiven) {
    form.ComboBox1.SetText(arguments.sid);
    form.ComboBox1Change();
  }
  if (arguments.connectGiven) {
    // The entry of that alias chosen from the list; otherwise typed.
    int entry = -1;
    const std::vector<std::string>& items = form.ComboBox2.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (Pos(":", items[i]) != 0 && TextBefore(items[i], ":") == arguments.connect) {
        entry = static_cast<int>(i);
      }
    }
    if (entry >= 0) {
      form.ComboBox2.SetItemIndex(entry);
    } else {
      form.ComboBox2.SetText(arguments.connect);
    }
    form.ComboBox2Change();
  }
  platform::TRadioButton* releases[] = {&form.RadioButton1, &form.RadioButton2, &form.RadioButton3};
  if (arguments.releaseKind >= 0) {
    releases[arguments.releaseKind]->SetChecked(true);
  }
  if (!arguments.backupDir.empty()) {
    form.SpeedButton1Click();
  }
  if (arguments.mode != ConsoleMode::RestartServices) {
    form.Edit2.SetText(password);
  }
}

std::string ReleaseChoice(const TMF& form) {
  if (form.RadioButton1.Checked()) {
    return "8.1.X";
  }
  if (form.RadioButton2.Checked()) {
    return "8.0.4";
  }
  if (form.RadioButton3.Checked()) {
    return "9.X";
  }
  return "";
}

bool AllInOrder(const SettingStates& states) {
  for (const SettingState& state : states) {
    if (!state.inOrder) {
      return false;
    }
  }
  return true;
}

// Runs what the mode asks for; fills the summary's outcome.
void Act(TMF& form, const ConsoleArguments& arguments, console::ConsoleView& view,
         ConsoleSummary& summary) {
  switch (arguments.mode) {
    case ConsoleMode::Run: {
      form.Button2Click();
      const RunReport& report = LastRunReport();
      summary.settingsKnown = report.inputsAccepted;
      summary.before = report.before;
      summary.after = report.after;
      summary.afterKnown = report.completed;
      summary.exitCode = report.ready ? kExitReady : kExitStopped;
      summary.outcome = report.ready ? "ready" : report.completed ? "incomplete" : "stopped";
      return;
    }
    case ConsoleMode::Check: {
      SettingStates states;
      const bool checked = CheckServerOnly(states);
      summary.settingsKnown = true;
      summary.before = states;
      summary.after = states;  // nothing was changed
      summary.afterKnown = checked;
      if (!checked) {
        summary.exitCode = kExitStopped;
        summary.outcome = "stopped";
      } else if (AllInOrder(states)) {
        summary.exitCode = kExitReady;
        summary.outcome = "in order";
      } else {
        summary.exitCode = kExitCheckFoundWork;
        summary.outcome = "needs preparing";
      }
      return;
    }
    case ConsoleMode::RestartServices: {
      const int errorsBefore = view.ErrorsShown();
      form.Button4Click();
      const bool restarted = view.ErrorsShown() == errorsBefore;
      summary.exitCode = restarted ? kExitReady : kExitStopped;
      summary.outcome = restarted ? "services restarted" : "stopped";
      return;
    }
    case ConsoleMode::Help:
      return;
  }
}

}  // namespace

int RunConsoleProgram(const std::vector<std::string>& arguments, console::TextIn& in,
                      console::TextOut& out, console::TextOut& err) {
  const ParsedArguments parsed = ParseConsoleArguments(arguments);
  if (!parsed.ok) {
    err.Write("keldprepc: " + parsed.error + "\n\n" + ConsoleUsage());
    return kExitBadArguments;
  }
  const ConsoleArguments& given = parsed.arguments;
  if (given.mode == ConsoleMode::Help) {
    out.Write(ConsoleUsage());
    return kExitReady;
  }
  std::string password;
  if (given.mode != ConsoleMode::RestartServices) {
    std::string problem;
    if (!ReadPassword(given, in, password, problem)) {
      err.Write("keldprepc: " + problem + "\n\n" + ConsoleUsage());
      return kExitBadArguments;
    }
  }

  ConsoleSummary summary;
  summary.mode = given.mode;
  summary.outcome = "stopped";
  {
    // As at program start: the main window, then the data module; the view
    // that watches the window goes first.
    auto form = std::make_unique<TMF>();
    auto dataModule = std::make_unique<TDM>();
    console::ConsoleView view(out, err, {given.yes, given.backupDir});
    MF = form.get();
    DM = dataModule.get();
    view.Watch(form->Memo1);
    try {
      form->FormActivate();
      if (!view.TerminateRequested()) {
        ApplySelections(*form, given, password);
        Act(*form, given, view, summary);
      }
    } catch (const std::exception& error) {
      // The window would show the framework's error box and wait for the
      // operator; unattended, the run ends here.
      platform::ShowException(error.what());
      summary.exitCode = kExitStopped;
      summary.outcome = "stopped";
      if (given.mode == ConsoleMode::Run) {
        summary.settingsKnown = LastRunReport().inputsAccepted;
        summary.before = LastRunReport().before;
        summary.afterKnown = false;
      }
    }
    summary.release = ServerRelease;
    summary.releaseChoice = ReleaseChoice(*form);
    summary.instance = form->InstanceSid;
    summary.connect = ConnectString;
    summary.backupDir = form->BackupDir;
    summary.preconditions = LastRunReport().preconditions;
    dataModule->DB.Close();
    form->Button1Click();
    summary.files = platform::WrittenFiles();
    DM = nullptr;
    MF = nullptr;
  }
  if (given.json) {
    out.Write(SummaryJson(summary) + "\n");
  }
  out.Flush();
  return summary.exitCode;
}
