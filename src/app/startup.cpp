// The first activation of the main window: greeting, discovery of the Oracle
// installation and the preselections.
#include <string>

#include "app/main_form.h"
#include "app/run_state.h"
#include "app/tool_settings.h"
#include "common/text_rules.h"
#include "discovery/registry_settings.h"
#include "discovery/service_scan.h"
#include "discovery/tnsnames_reader.h"
#include "journal/journal.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/message_box.h"

namespace {

const char* const kGreeting[] = {
    "  The program is intended for checking Oracle server settings and setting up the "
    "necessary parameters ",
    "  to proper work Velmora Oracle Back Up and Recovery Utility.",
    "",
    "  ATTENTION! Oracle server has to be started!",
    "",
    "  ATTENTION! It's absolutely necessary to use Oracle server in exclusive mode!",
    "  All users are to be disconnected!",
    "",
    "  Click BROWSE Button to point PATH for BackUP, input user SYS password, then click Begin",
};

}  // namespace

void TMF::PreselectRelease() {
  if (Pos("9", OracleHome) != 0) {
    RadioButton3.SetChecked(true);
  } else if (Pos("81", OracleHome) != 0) {
    RadioButton1.SetChecked(true);
  } else {
    RadioButton2.SetChecked(true);
    Edit2.SetText(DefaultInternalPassword());
    Label2.SetCaption(kInternalPasswordCaption);
  }
}

void TMF::FormActivate() {
  if (startUpDone_) {
    return;
  }
  startUpDone_ = true;

  FileList.clear();
  ServiceList.clear();
  WriteJournal("", kJournalPlain);
  WriteJournal("KELDPREP.EXE is  beginning work.", kJournalPlain);
  BackupNameCounter = 0;
  for (const char* line : kGreeting) {
    Memo1.AddLine(line);
  }

  if (!ScanServices()) {
    return;
  }
  GetHostIdentity();  // a failure is journalled; the match below then finds nothing
  ReadTnsNames();     // what counts is whether ComboBox2 got entries
  if (!MatchConnectString()) {
    return;
  }

  switch (ReadOracleKeyValue("ORACLE_HOME", OracleHome)) {
    case RegistryRead::Error:
      return;
    case RegistryRead::KeyMissing:
      break;
    case RegistryRead::Read:
      PreselectRelease();
      if (OracleHome.empty()) {
        platform::ShowMessage(
            "There is no value ORACLE_HOME in Registry! Processing is impossible!");
        // Takes effect once control is back in the message loop.
        platform::TerminateApplication();
      }
      break;
  }

  LogFileName = ComposeLogFileName(platform::CurrentLocalTime());
}
