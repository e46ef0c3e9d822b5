#include "scripts/service_restart.h"

#include <memory>

#include "app/main_form.h"
#include "app/run_state.h"
#include "common/text_rules.h"
#include "journal/journal.h"
#include "platform/child_process.h"
#include "platform/file_system.h"
#include "platform/text_file.h"
#include "scripts/instance_name.h"
#include "scripts/script_runner.h"

namespace {

// The batch asks the operator to wait about 2 minutes; the tool goes on after 90 s.
constexpr unsigned long kBatchWaitMs = 90000;

// The last service in ServiceList that contains both texts, case-sensitive
// (an empty text is contained nowhere).
std::string LastServiceWith(const std::string& first, const std::string& second) {
  std::string found;
  for (const std::string& service : ServiceList) {
    if (Pos(first, service) != 0 && Pos(second, service) != 0) {
      found = service;
    }
  }
  return found;
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

}  // namespace

std::string RestartBatchFileName() {
  return "c:\\so" + MF->InstanceSid + ".bat";
}

RestartServices RestartServiceNames() {
  return {LastServiceWith("OracleService", MF->ComboBox1.Text()),
          LastServiceWith("Listener", "Listener")};
}

void RestartOracleServices() {
  const std::string selector = MF->ComboBox1.Text();
  // Both names end up in the batch file: its name and its "net" lines.
  if (!CheckInstanceName(MF->InstanceSid) ||
      (selector != MF->InstanceSid && !CheckInstanceName(selector))) {
    return;
  }
  const std::string batch = RestartBatchFileName();
  std::unique_ptr<platform::TextFile> file =
      platform::OpenTextFile(batch, platform::TextFileMode::Create);
  if (!file) {
    WriteJournal(CannotCreateText(batch), kJournalError);
    return;
  }
  const RestartServices services = RestartServiceNames();
  const std::string& instanceService = services.instance;
  const std::string& listenerService = services.listener;
  if (instanceService.empty() || listenerService.empty()) {
    return;
  }
  const bool release804 = ReleaseKind == kRelease804;
  std::string text;
  if (release804) {
    text += "net stop " + Quoted("OracleStart" + selector) + "\n";
  }
  text += "net stop " + Quoted(listenerService) + "\n";
  text += "net stop " + Quoted(instanceService) + "\n";
  text += "echo off\n echo Please, wait about 2 minutes, then\n pause\n";
  text += "net start " + Quoted(instanceService) + "\n";
  text += "net start " + Quoted(listenerService) + "\n";
  if (release804) {
    text += "net start " + Quoted("OracleStart" + selector) + "\n";
  }
  text += "pause\n";
  const bool written = file->Write(text);
  file.reset();
  if (!written) {
    // Half a batch of service commands must not run.
    platform::RemoveFile(batch);
    WriteJournal(CannotCreateText(batch), kJournalError);
    return;
  }

  WriteJournal("---------- Run " + batch + "---------", kJournalPlain);
  AppendFileToJournal(batch);
  platform::StartedProcess process;
  if (!platform::StartProcess("", batch, process)) {
    WriteJournal("It's impossible to run " + batch + " to startup and open database!",
                 kJournalError);
    return;
  }
  platform::CloseProcessHandle(process.thread);
  platform::WaitForProcess(process.process, kBatchWaitMs);
  platform::CloseProcessHandle(process.process);
  platform::RemoveFile(batch);
  WriteJournal("------------ End -----------------", kJournalPlain);
}

void TMF::Button4Click() {
  if (RadioButton1.Checked()) {
    ReleaseKind = kRelease81;
  } else if (RadioButton2.Checked()) {
    ReleaseKind = kRelease804;
  } else if (RadioButton3.Checked()) {
    ReleaseKind = kRelease9;
  }
  RestartOracleServices();
}
