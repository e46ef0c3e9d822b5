// The database character set must be CL8MSWIN1251; another set is converted
// in place and checked again after the reconnect.
#include "common/text_rules.h"
#include "journal/journal.h"
#include "procedure/procedure.h"
#include "procedure/run_report.h"
#include "restore/run_recorder.h"
#include "scripts/character_set.h"
#include "session/data_module.h"

namespace {

constexpr char kWantedSet[] = "CL8MSWIN1251";

// The set the server reports; false when the query gives no row.
bool QuerySet(std::string& found) {
  RunQuery("SELECT VALUE$ FROM SYS.PROPS$ WHERE NAME='NLS_CHARACTERSET'");
  platform::TOraQuery& query = DM->Query;
  if (query.IsEmpty()) {
    query.Close();
    return false;
  }
  found = query.FieldByName("value$").AsString();
  query.Close();
  return true;
}

}  // namespace

bool QueryCharacterSetIsWanted(std::string& found) {
  found.clear();
  return QuerySet(found) && UpperCaseAZ(found) == kWantedSet;
}

bool CheckCharacterSet(ProcedureValues& run) {
  WriteJournal("Checking character settings....", kJournalPlain);
  std::string found;
  if (!QuerySet(found)) {
    WriteJournal("Character set incorrect query ", kJournalError);
    return false;
  }
  SettingState& state = StateOf(LastRunReport().before, Setting::CharacterSet);
  state.known = true;
  state.found = found;
  state.inOrder = UpperCaseAZ(found) == kWantedSet;
  state.action = state.inOrder ? "none" : std::string("convert to ") + kWantedSet;
  if (state.inOrder) {
    WriteJournal("Character set is OK ", kJournalPlain);
    return true;
  }
  if (!ServerCanBeBroughtBack(run)) {
    return false;
  }
  RecordStage("character set", true);
  WriteJournal("Try to change character set... ", kJournalPlain);
  if (ChangeCharacterSet() == -1) {
    WriteJournal("Attempt to change character set failed. Call your system administrator!",
                 kJournalError);
    return false;
  }
  run.ServerChanged = true;
  if (ReconnectDatabase("Unsuccessful database connect character set changing!",
                        "Unsuccessful database connect character set changing!, error:\n",
                        kJournalError) != 0) {
    return false;
  }
  // The server may have refused the change: only its answer counts.
  if (!QueryCharacterSetIsWanted(found)) {
    WriteJournal("Character set is still " + (found.empty() ? std::string("unknown") : found) +
                     " instead of CL8MSWIN1251 after the attempt to change it. Processing is "
                     "not possible!",
                 kJournalError);
    return false;
  }
  WriteJournal("Character set is OK ", kJournalPlain);
  return true;
}
