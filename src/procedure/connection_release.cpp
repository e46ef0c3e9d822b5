// NLS_LANG, the first connection of the run and the release the server
// reports, which overrides the operator's choice.
#include "app/main_form.h"
#include "app/run_state.h"
#include "common/text_rules.h"
#include "discovery/registry_settings.h"
#include "journal/journal.h"
#include "platform/application.h"
#include "procedure/procedure.h"
#include "procedure/run_report.h"
#include "session/data_module.h"

bool CheckNlsLangSetting() {
  std::string found;
  const int result = CheckNlsLang(&found);
  SettingState& state = StateOf(LastRunReport().before, Setting::NlsLang);
  state.known = result == 0;
  state.found = found;
  state.inOrder = found == kWantedNlsLang || found == kNoHome0Key;
  state.action = state.inOrder ? "none" : "set to " + std::string(kWantedNlsLang);
  if (result != 0) {
    WriteJournal(
        "Some unexpected problem with registry... Check ORACLE\\HOME0\\NLS_LANG parameter - it "
        "should be AMERICAN_AMERICA.CL8MSWIN1251",
        kJournalError);
    return false;
  }
  return true;
}

bool ConnectToInstance() {
  LogGroupList.clear();
  WriteJournal("DATABASE Connection...", kJournalPlain);
  platform::RepaintMainWindow();
  const int result = ConnectDatabase();
  if (result == kDatabaseLogonDenied) {
    MF->Edit2.SetFocus();
    return false;
  }
  // An unusable client library has been journalled by the session.
  return result == kDatabaseConnected;
}

std::string ReleaseFromBanner(const std::string& banner) {
  // The nine characters after "Release " without leading blanks.
  const std::string release = Copy(banner, static_cast<long long>(Pos("Release", banner)) + 8, 9);
  const std::size_t first = release.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : release.substr(first);
}

bool FindServerRelease() {
  TMF& form = *MF;
  WriteJournal("Checking version number....", kJournalPlain);
  RunQuery("SELECT banner FROM v$version ");
  platform::TOraQuery& query = DM->Query;
  if (query.IsEmpty()) {
    WriteJournal("Version number incorrect query ", kJournalError);
    query.Close();
    return false;
  }
  const std::string banner = query.FieldByName("banner").AsString();
  WriteJournal(banner, kJournalPlain);
  query.Close();

  const std::string release = ReleaseFromBanner(banner);
  ServerRelease = release;
  if (Copy(release, 1, 1) == "9") {
    form.RadioButton3.SetChecked(true);
    ConnectUser = "SYS";
    ReleaseKind = kRelease9;
  } else if (Copy(release, 3, 1) == "1") {
    form.RadioButton1.SetChecked(true);
    ConnectUser = "SYS";
    ReleaseKind = kRelease81;
  } else {
    form.RadioButton2.SetChecked(true);
    ConnectUser = "internal";
    ReleaseKind = kRelease804;
  }
  return true;
}
