// The checks of "Begin" without a single fix, for a look at a server before
// it is prepared: the same reads and queries, and a journal line per setting
// saying whether it is in order and what a run would do.
#include <string>
#include <vector>

#include "app/main_form.h"
#include "app/run_state.h"
#include "discovery/registry_settings.h"
#include "journal/journal.h"
#include "procedure/procedure.h"
#include "procedure/run_report.h"
#include "session/data_module.h"

namespace {

// Stops the check as the run would stop at the same query.
bool StopAt(const std::string& text, int kind) {
  WriteJournal(text, kind);
  if (DM->Query.Active()) {
    DM->Query.Close();
  }
  DM->DB.Close();
  return false;
}

void Record(SettingStates& states, Setting setting, bool inOrder, const std::string& found,
            const std::string& action) {
  SettingState& state = StateOf(states, setting);
  state.known = true;
  state.inOrder = inOrder;
  state.found = found;
  state.action = inOrder ? "none" : action;
}

bool CheckRegistry(SettingStates& states) {
  std::string value;
  const NlsLangRead read = ReadNlsLang(value);
  if (read == NlsLangRead::Error) {
    WriteJournal(
        "Some unexpected problem with registry... Check ORACLE\\HOME0\\NLS_LANG parameter - it "
        "should be AMERICAN_AMERICA.CL8MSWIN1251",
        kJournalError);
    return false;
  }
  const bool missingKey = read == NlsLangRead::KeyMissing;
  Record(states, Setting::NlsLang, missingKey || value == kWantedNlsLang,
         missingKey ? kNoHome0Key : value, "set to " + std::string(kWantedNlsLang));
  return true;
}

void JournalStates(const SettingStates& states) {
  WriteJournal("", kJournalPlain);
  for (int i = 0; i < kSettingCount; ++i) {
    const SettingState& state = states[static_cast<std::size_t>(i)];
    const std::string name = SettingName(static_cast<Setting>(i));
    if (state.inOrder) {
      WriteJournal("Check: " + name + " - in order (" + state.found + ")", kJournalPlain);
    } else {
      WriteJournal(
          "Check: " + name + " - to fix (" + state.found + "): a run would " + state.action,
          kJournalPlain);
    }
  }
}

// What a run needs before its first change, each in order or what is missing.
void JournalPreconditions() {
  std::vector<Precondition>& found = LastRunReport().preconditions;
  found = CheckPreconditions();
  for (const Precondition& precondition : found) {
    WriteJournal(
        "Check: " + precondition.what + " - " +
            (precondition.met ? std::string("in order") : "missing: " + precondition.problem),
        kJournalPlain);
  }
}

}  // namespace

const char* SettingName(Setting setting) {
  switch (setting) {
    case Setting::NlsLang:
      return "NLS_LANG";
    case Setting::CharacterSet:
      return "character set";
    case Setting::ControlFile:
      return "control file in the backup directory";
    case Setting::RedoLogs:
      return "member of every redo log group in the backup directory";
    case Setting::ArchiveLogMode:
      return "ARCHIVELOG mode";
    case Setting::AutoArchive:
      return "automatic archiving";
    case Setting::ArchiveDestination:
      return "archive destination";
    case Setting::FreeSpace:
      return "free space for the fixes";
  }
  return "";
}

bool CheckServerOnly(SettingStates& states) {
  states = SettingStates{};
  LastRunReport().preconditions.clear();
  if (!CheckInputs()) {
    return false;
  }
  TakeReleaseChoice();
  WriteJournal("Checking only: nothing is changed on the server, in its files or in the registry.",
               kJournalPlain);
  DiscoverParameterFiles();
  if (!CheckRegistry(states) || !ConnectToInstance() || !FindServerRelease()) {
    return false;
  }

  std::string set;
  const bool setWanted = QueryCharacterSetIsWanted(set);
  if (!setWanted && set.empty()) {
    return StopAt("Character set incorrect query ", kJournalError);
  }
  Record(states, Setting::CharacterSet, setWanted, set,
         "convert the database character set to CL8MSWIN1251");

  bool controlInBackup = false;
  std::int64_t controlFileSize = 0;
  if (!QueryControlFiles(controlInBackup, controlFileSize)) {
    return StopAt("Control files incorrect query ", kJournalPlain);
  }
  Record(states, Setting::ControlFile, controlInBackup, controlInBackup ? "present" : "missing",
         "copy a control file into " + MF->BackupDir);

  bool redoInBackup = false;
  std::int64_t groups = 0;
  std::int64_t groupBytes = 0;
  if (!QueryRedoLogs(redoInBackup, groups, groupBytes)) {
    return StopAt("Group Log files incorrect query ", kJournalPlain);
  }
  Record(states, Setting::RedoLogs, redoInBackup, redoInBackup ? "present" : "missing",
         "add a member of every redo log group in " + MF->BackupDir);

  if (controlInBackup && redoInBackup) {
    Record(states, Setting::FreeSpace, true, "no file to add", "none");
  } else {
    const std::int64_t free = BackupDriveFreeSpace();
    const std::int64_t need = controlFileSize + groups * groupBytes;
    const SpaceVerdict verdict = JudgeFreeSpace(controlFileSize, groups, groupBytes, free);
    Record(states, Setting::FreeSpace, verdict == SpaceVerdict::Enough,
           std::to_string(free) + " bytes free, " + std::to_string(need) + " needed",
           verdict == SpaceVerdict::Tight
               ? "ask whether to go on (room for the fixes, not for twice the redo logs)"
               : "stop: not enough free space");
  }

  const ArchiveSettings archive = QueryArchiveSettings();
  if (!archive.logModeFound) {
    return StopAt("Archive log mode incorrect query ", kJournalPlain);
  }
  if (!archive.archiverFound) {
    return StopAt("Archive log start mode incorrect query ", kJournalPlain);
  }
  if (!archive.destinationsFound) {
    return StopAt("Log Archive Destination incorrect query ", kJournalPlain);
  }
  ReportArchiveSettings(archive, states);
  DM->DB.Close();
  JournalStates(states);
  JournalPreconditions();
  return true;
}
