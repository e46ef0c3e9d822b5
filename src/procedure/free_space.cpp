// Room on the backup directory's drive for the control file copy and the new
// redo log members, reckoned in 64 bits.
#include <string>

#include "app/main_form.h"
#include "app/run_state.h"
#include "journal/journal.h"
#include "platform/drive_space.h"
#include "platform/message_box.h"
#include "procedure/procedure.h"
#include "procedure/run_report.h"

namespace {

constexpr char kNotEnough[] = "It's not enough free space! Processing is not possible";

std::int64_t BackupDriveFreeBytes() {
  const std::string& directory = MF->Edit1.Text();
  return platform::DriveFreeBytes(directory.empty() ? -1 : DriveNumber(directory[0]));
}

void ReportSpace(SpaceVerdict verdict, std::int64_t need, std::int64_t free) {
  SettingState& state = StateOf(LastRunReport().before, Setting::FreeSpace);
  state.known = true;
  state.inOrder = verdict == SpaceVerdict::Enough;
  state.found = std::to_string(free) + " bytes free, " + std::to_string(need) + " needed";
  state.action = verdict == SpaceVerdict::Enough ? "none"
                 : verdict == SpaceVerdict::Tight
                     ? "ask whether to go on (room for the fixes, not for twice the redo logs)"
                     : "stop: not enough free space";
}

}  // namespace

SpaceVerdict JudgeFreeSpace(std::int64_t controlFileSize, std::int64_t groups,
                            std::int64_t groupBytes, std::int64_t freeBytes) {
  if (controlFileSize + groups * groupBytes > freeBytes) {
    return SpaceVerdict::NotEnough;
  }
  if (controlFileSize + 2 * groups * groupBytes > freeBytes) {
    return SpaceVerdict::Tight;
  }
  return SpaceVerdict::Enough;
}

void ReportNoFileToAdd() {
  SettingState& state = StateOf(LastRunReport().before, Setting::FreeSpace);
  state.known = true;
  state.inOrder = true;
  state.found = "no file to add";
  state.action = "none";
}

std::int64_t BackupDriveFreeSpace() {
  return BackupDriveFreeBytes();
}

int DriveNumber(char letter) {
  if (letter >= 'A' && letter <= 'Z') {
    return letter - 'A' + 1;
  }
  if (letter >= 'a' && letter <= 'z') {
    return letter - 'a' + 1;
  }
  return -1;
}

bool CheckFreeSpace(const ProcedureValues& run) {
  const std::int64_t free = BackupDriveFreeBytes();
  const std::int64_t groups = static_cast<std::int64_t>(LogGroupList.size());
  const std::int64_t need = run.ControlFileSize + groups * run.LogGroupBytes;
  const SpaceVerdict verdict = JudgeFreeSpace(run.ControlFileSize, groups, run.LogGroupBytes, free);
  ReportSpace(verdict, need, free);
  if (verdict == SpaceVerdict::NotEnough) {
    platform::ShowMessage(kNotEnough);
    WriteJournal("It's necessary to have minimum " + std::to_string(run.ControlFileSize) + "+" +
                     std::to_string(groups) + "*" + std::to_string(run.LogGroupBytes) + " = " +
                     std::to_string(need),
                 kJournalPlain);
    WriteJournal("We have only " + std::to_string(BackupDriveFreeBytes()), kJournalPlain);
    WriteJournal(kNotEnough, kJournalError);
    return false;
  }
  if (verdict == SpaceVerdict::Tight &&
      !platform::AskOkCancel(
          "Your free space is about to finish! Processing is possible, but future logfile "
          "switching can be impossible!\nDelete some unususal files or provide another drive "
          "with more free space!\nContinue processing?",
          "KELDAR_PREP")) {
    WriteJournal(kNotEnough, kJournalError);
    return false;
  }
  return true;
}
