#include "scripts/shutdown_startup.h"

#include "journal/journal.h"
#include "platform/file_system.h"
#include "scripts/script_runner.h"
#include "scripts/service_restart.h"

namespace {

constexpr char kShutDownLine[] = "ORACLE instance shut down.\n";

}  // namespace

int ShutdownDatabase(const std::string& mode) {
  ScriptRun run;
  run.bodyLines = {"shutdown " + mode + ";\n"};
  run.closesSession = true;
  run.createFailureText = CannotCreateText(ScriptFileName());
  run.startFailureSuffix = "  to shutdown database!";
  run.deletion = ScriptDeletion::Never;
  run.changesServer = true;
  return RunScript(run);
}

int StartupDatabase(const std::string& mode) {
  ScriptRun run;
  if (mode == "archivelog") {
    run.bodyLines = {"startup mount;\n", "alter database archivelog;\n", "alter database open;\n",
                     "archive log list;\n"};
  } else {
    run.bodyLines = {"startup " + mode + ";\n"};
  }
  run.createFailureText = CannotCreateText(ScriptFileName());
  run.startFailureSuffix = " to startup and open database!";
  run.deletion = ScriptDeletion::AfterEnd;
  run.changesServer = true;
  return RunScript(run);
}

int ShutdownWithFallback(const FallbackCodes& codes) {
  WriteJournal("Try to shutdown Oracle...", kJournalPlain);
  if (ShutdownDatabase("transactional") != 0) {
    return codes.scriptFailed;
  }
  const int count = CountSpoolLines(kShutDownLine);
  if (codes.deleteSpoolAfterFirst) {
    platform::RemoveFile(SpoolFileName());
  }
  if (count != 0) {
    WriteJournal("Shutdown Oracle - OK!", kJournalPlain);
    return 0;
  }
  WriteJournal(
      "Oracle Server shutdown TRANSACTIONAL has completely failed. Trying to restart Oracle "
      "Services",
      kJournalPlain);
  RestartOracleServices();
  if (ShutdownDatabase("immediate") != 0) {
    return codes.immediateNotRun;
  }
  if (CountSpoolLines(kShutDownLine) == 0) {
    WriteJournal("Oracle Server shutdown IMMEDIATE has completely failed. Process is impossible!",
                 kJournalError);
    return codes.immediateFailed;
  }
  WriteJournal("Oracle Server shutdown IMMEDIATE is OK!", kJournalPlain);
  platform::RemoveFile(SpoolFileName());
  return 0;
}
