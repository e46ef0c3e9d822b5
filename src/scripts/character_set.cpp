#include "scripts/character_set.h"

#include "app/run_state.h"
#include "scripts/script_runner.h"

int ChangeCharacterSet() {
  ScriptRun run;
  // A 9.x instance started from a server parameter file would keep the job
  // queue stopped for good: the setting must end with the restart.
  const std::string jobQueueLine = ReleaseKind == kRelease9
                                       ? "ALTER SYSTEM SET JOB_QUEUE_PROCESSES=0 SCOPE=MEMORY;\n"
                                       : "ALTER SYSTEM SET JOB_QUEUE_PROCESSES=0;\n";
  run.bodyLines = {"SHUTDOWN IMMEDIATE;\n",
                   "STARTUP MOUNT;\n",
                   "ALTER SYSTEM ENABLE RESTRICTED SESSION;\n",
                   jobQueueLine,
                   "ALTER DATABASE OPEN;\n",
                   "ALTER DATABASE CHARACTER SET CL8MSWIN1251;\n",
                   "SHUTDOWN IMMEDIATE;\n",
                   "STARTUP OPEN;\n",
                   "alter system switch logfile;\n"};
  run.createFailureText = "It's impossible to create file " + ScriptFileName();
  run.startFailureSuffix = " to startup and open database!";
  run.deletion = ScriptDeletion::BeforeResults;
  run.changesServer = true;
  return RunScript(run);
}
