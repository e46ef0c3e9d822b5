#include "storage/redo_log_members.h"

#include <string>
#include <utility>
#include <vector>

#include "app/main_form.h"
#include "common/text_rules.h"
#include "journal/journal.h"
#include "platform/application.h"
#include "platform/file_system.h"
#include "scripts/script_runner.h"
#include "scripts/shutdown_startup.h"
#include "session/data_module.h"
#include "storage/backup_file_name.h"

namespace {

struct NewMember {
  std::string group;
  std::string path;
};

// Lists the members of each group and decides the new members. The script is
// built from these pairs rather than parsed back out of FileList, where a
// member path holding ":" or "=" would be cut in the wrong place.
std::vector<NewMember> PlanNewMembers() {
  std::vector<NewMember> planned;
  const std::string backupFolder = MF->Edit1.Text() + "\\";
  for (const std::string& group : LogGroupList) {
    RunQuery("select member from sys.v_$logfile where group#=" + group);
    platform::TOraQuery& query = DM->Query;
    if (query.IsEmpty()) {
      WriteJournal("Log files from group - incorrect query ", kJournalPlain);
      query.Close();
      continue;
    }
    WriteJournal("Group " + group, kJournalPlain);
    bool inBackup = false;
    std::string lastMember;
    for (; !query.Eof(); query.Next()) {
      const std::string member = TrimControls(query.FieldByName("member").AsString());
      if (ExtractFilePath(member) == backupFolder) {
        WriteJournal("   Log " + member + " is in BackUp", kJournalPlain);
        inBackup = true;
      } else {
        WriteJournal("   Log " + member, kJournalPlain);
      }
      lastMember = member;
    }
    if (!inBackup) {
      const std::string newPath = UniqueBackupFileName(lastMember);
      FileList.push_back(group + ":" + lastMember + "=" + newPath);
      planned.push_back({group, newPath});
    }
    if (query.Active()) {
      query.Close();
    }
  }
  return planned;
}

}  // namespace

int AddRedoLogMembers() {
  FileList.clear();
  const std::vector<NewMember> planned = PlanNewMembers();

  const int down = ShutdownWithFallback(
      {kMembersShutdownNotRun, kMembersImmediateNotRun, kMembersNotDown, true});
  if (down != 0) {
    return down;
  }
  platform::RepaintMainWindow();

  ScriptRun run;
  run.bodyLines.push_back("startup restrict;\n");
  for (const NewMember& member : planned) {
    run.bodyLines.push_back("alter database add logfile member '" + QuoteLiteralText(member.path) +
                            "' to group " + member.group + ";\n");
  }
  run.bodyLines.push_back("shutdown normal;\n");
  run.createFailureText = CannotCreateText(ScriptFileName());
  run.startFailureSuffix = " to startup and open database!";
  run.lastStep = [] { platform::CopyFileReplacing(SpoolFileName(), "svr.log"); };
  run.changesServer = true;
  const int ran = RunScript(run);
  if (ran == kScriptNotCreated) {
    return kMembersShutdownNotRun;
  }
  if (ran == kScriptNotStarted) {
    return kMembersImmediateNotRun;
  }

  if (StartupDatabase("open") != 0) {
    WriteJournal("Oracle Server startup open failed!", kJournalError);
    return kMembersStartupNotRun;
  }
  if (CountSpoolLines("Database mounted.\n") != 1) {
    WriteJournal(
        "Database startup open is failed! See svr" + MF->InstanceSid + ".log for more information!",
        kJournalError);
    return kMembersNotMounted;
  }
  return 0;
}
