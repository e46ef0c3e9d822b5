#include "console/console_program.h"

#include <exception>
#include <memory>

#include "app/main_form.h"
#include "app/run_state.h"
#include "console/absolute_path.h"
#include "console/arguments.h"
#include "console/choices.h"
#include "console/console_view.h"
#include "console/instance_status.h"
#include "console/outcome.h"
#include "console/password_source.h"
#include "console/summary.h"
#include "journal/journal.h"
#include "platform/application.h"
#include "platform/console_stop.h"
#include "platform/current_directory.h"
#include "platform/file_queries.h"
#include "platform/file_system.h"
#include "platform/services.h"
#include "platform/text_encoding.h"
#include "platform/written_files.h"
#include "procedure/run_report.h"
#include "procedure/stop_request.h"
#include "restore/restore.h"
#include "scripts/service_restart.h"
#include "session/data_module.h"
#include "storage/folder_probe.h"

namespace {

// Where the line about a stop request goes; set while a run is going.
console::TextOut* stopNotice = nullptr;

// Ctrl+C, Ctrl+Break or the console closing (on a thread of the system's):
// the request is noted, and said once.
void OnStopRequest() {
  const bool first = !StopRequested();
  RequestStop();
  if (first && stopNotice != nullptr) {
    stopNotice->Write("keldprepc: stop requested: the run stops after the step that is running\n");
    stopNotice->Flush();
  }
}

// --sid and --connect settled against what start-up found, and selected as
// the operator would select them in the window. False with the reason when a
// choice does not fit.
bool SettleInstanceAndAlias(TMF& form, const ConsoleArguments& given, std::string& refusal) {
  const SettledChoice settled = SettleChoices(form.ComboBox1.Items(), form.ComboBox2.Items(),
                                              given.sidGiven ? &given.sid : nullptr,
                                              given.connectGiven ? &given.connect : nullptr);
  if (!settled.ok) {
    refusal = settled.refusal;
    return false;
  }
  if (settled.instance >= 0) {
    form.ComboBox1.SetItemIndex(settled.instance);
    form.ComboBox2.SetItemIndex(settled.entry);
    form.ComboBox2Change();
  }
  return true;
}

// What the operator would do in the window before pressing a button.
void ApplySelections(TMF& form, const ConsoleArguments& arguments, const std::string& password) {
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

std::string OrNone(const std::string& text) {
  return text.empty() ? std::string("none") : text;
}

bool NeedsBackupDirectory(ConsoleMode mode) {
  return mode == ConsoleMode::Run || mode == ConsoleMode::Check;
}

// The one line that says what the run settled on, before it starts.
std::string SettledLine(const TMF& form, ConsoleMode mode) {
  return "[settled] instance " + OrNone(form.InstanceSid) + ", alias " + OrNone(ConnectString) +
         ", release " + OrNone(ReleaseChoice(form)) + ", backup directory " +
         (NeedsBackupDirectory(mode) ? OrNone(form.BackupDir) : std::string("not needed"));
}

bool AllInOrder(const SettingStates& states) {
  for (const SettingState& state : states) {
    if (!state.inOrder) {
      return false;
    }
  }
  return true;
}

void TakeOutcome(ConsoleSummary& summary, const ConsoleOutcome& outcome) {
  summary.exitCode = outcome.exitCode;
  summary.outcome = outcome.outcome;
}

// "Restart Oracle Services", but only for services of the instance that
// there are; afterwards every service the batch started must be running.
void RestartInstanceServices(TMF& form, console::ConsoleView& view, ConsoleSummary& summary) {
  const RestartServices services = RestartServiceNames();
  if (services.instance.empty() || services.listener.empty()) {
    std::string found;
    for (const std::string& service : ServiceList) {
      found += (found.empty() ? "" : ", ") + service;
    }
    WriteJournal("No running service of instance " + OrNone(form.ComboBox1.Text()) +
                     (services.instance.empty() ? " (OracleService" + form.ComboBox1.Text() + ")"
                                                : std::string()) +
                     (services.listener.empty() ? " and no running listener" : "") +
                     " was found: nothing was restarted. Oracle services found: " + OrNone(found),
                 kJournalError);
    TakeOutcome(summary, RestartOutcome(false, false));
    return;
  }
  const int errorsBefore = view.ErrorsShown();
  form.Button4Click();
  if (view.ErrorsShown() != errorsBefore) {
    TakeOutcome(summary, RestartOutcome(false, false));
    return;
  }
  summary.serverChanged = true;
  std::vector<std::string> started = {services.instance, services.listener};
  if (ReleaseKind == kRelease804) {
    started.push_back("OracleStart" + form.ComboBox1.Text());
  }
  bool running = true;
  for (const std::string& service : started) {
    if (platform::QueryServiceState(service) != platform::ServiceState::Running) {
      WriteJournal("The service " + service + " is not running after the restart.", kJournalError);
      running = false;
    }
  }
  TakeOutcome(summary, RestartOutcome(true, running));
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
      TakeOutcome(summary, RunOutcome(report.ready, report.completed, report.serverChanged));
      return;
    }
    case ConsoleMode::Check: {
      SettingStates states;
      const bool checked = CheckServerOnly(states);
      summary.settingsKnown = true;
      summary.before = states;
      summary.after = states;  // nothing was changed
      summary.afterKnown = checked;
      TakeOutcome(summary, CheckOutcome(checked, AllInOrder(states)));
      return;
    }
    case ConsoleMode::RestartServices:
      RestartInstanceServices(form, view, summary);
      return;
    case ConsoleMode::Restore:
    case ConsoleMode::RestoreCheck: {
      bool changed = false;
      const RestoreOutcome restore =
          RestoreServer(arguments.mode == ConsoleMode::RestoreCheck, changed);
      summary.serverChanged = changed;
      TakeOutcome(summary, RestoreOutcomeOf(restore));
      return;
    }
    case ConsoleMode::Help:
      return;
  }
}

// A batch file of the restart that found no services is left empty by the
// window's rules: keldprepc neither leaves nor lists it.
void RemoveEmptyRestartBatch() {
  const std::string batch = RestartBatchFileName();
  platform::FoundFile found;
  if (platform::FindFile(batch, found) && !found.isFolder && found.size == 0) {
    for (const std::string& written : platform::WrittenFiles()) {
      if (written == batch) {
        platform::RemoveFile(batch);
        return;
      }
    }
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

  ClearStopRequest();
  LastRunReport() = RunReport{};
  stopNotice = &err;
  platform::WatchStopRequests(OnStopRequest);

  ConsoleSummary summary;
  summary.mode = given.mode;
  TakeOutcome(summary, {kExitStopped, "stopped"});
  std::string refusal;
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
      if (!view.TerminateRequested() && SettleInstanceAndAlias(*form, given, refusal)) {
        ApplySelections(*form, given, password);
        if (NeedsBackupDirectory(given.mode) && !CanMakeFileIn(form->BackupDir)) {
          refusal = "--backup-dir " + given.backupDir +
                    " is not an existing folder in which a file can be made";
        } else {
          out.Write(SettledLine(*form, given.mode) + "\n");
          out.Flush();
          if (!StopHereOnRequest()) {
            Act(*form, given, view, summary);
          }
        }
      }
    } catch (const std::exception& error) {
      // The window would show the framework's error box and wait for the
      // operator; unattended, the run ends here.
      platform::ShowException(error.what());
      TakeOutcome(summary, RunOutcome(false, false, LastRunReport().serverChanged));
      if (given.mode == ConsoleMode::Run) {
        summary.settingsKnown = LastRunReport().inputsAccepted;
        summary.before = LastRunReport().before;
        summary.afterKnown = false;
      }
    }
    dataModule->DB.Close();
    if (given.mode == ConsoleMode::Run) {
      summary.serverChanged = LastRunReport().serverChanged;
    }
    if (refusal.empty()) {
      summary.instanceStatus = InstanceStatusName(
          AskInstanceStatus(OracleHome, ConnectString, form->Edit2.Text(), form->InstanceSid));
    }
    summary.release = ServerRelease;
    summary.releaseChoice = ReleaseChoice(*form);
    summary.instance = form->InstanceSid;
    summary.connect = ConnectString;
    summary.backupDir = form->BackupDir;
    summary.preconditions = LastRunReport().preconditions;
    summary.lastError = view.LastError();
    RemoveEmptyRestartBatch();
    form->Button1Click();
    summary.workDir = platform::CurrentDirectory();
    for (const std::string& file : platform::WrittenFiles()) {
      summary.files.push_back(AbsolutePath(summary.workDir, file));
    }
    DM = nullptr;
    MF = nullptr;
  }
  if (!refusal.empty()) {
    err.Write("keldprepc: " + refusal + "\n");
    err.Flush();
    platform::FinishStopRequests();
    stopNotice = nullptr;
    return kExitBadArguments;
  }
  if (given.json) {
    out.Write(SummaryJson(summary, platform::AnsiToUtf8) + "\n");
  }
  out.Flush();
  platform::FinishStopRequests();
  stopNotice = nullptr;
  return summary.exitCode;
}
