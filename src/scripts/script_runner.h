// The script runner: every change made inside the database is a small SQL
// script run by the Oracle utility of the release (sqlplusw.exe, or for 8.0.4
// svrmgr30.exe through a batch file). The tool learns what happened only from
// the spool file the script has the utility write.
#pragma once

#include <functional>
#include <string>
#include <vector>

// "c:\s" + InstanceSid + ".sql": the script of every operation.
std::string ScriptFileName();
// "svr" + InstanceSid + ".log", in the current directory: the utility's spool.
std::string SpoolFileName();
// The logon line of an 8.0.4 script, password included.
std::string ConnectLine();

enum class ScriptDeletion { Never, BeforeResults, AfterEnd };

// One member of the script family: its body and where it differs.
struct ScriptRun {
  std::vector<std::string> bodyLines;  // each with its "\n"
  bool closesSession = false;          // the tool's own session closed before the start
  std::string createFailureText;       // whole kind-1 text when ScriptFile cannot be created
  std::string startFailureSuffix;      // after "It's impossible to run " + ToolCommand
  ScriptDeletion deletion = ScriptDeletion::Never;
  bool changesServer = false;       // the run counts as changing the server once it starts
  std::function<void()> afterWait;  // after the utility ended, before the spool reaches the journal
  std::function<void()> lastStep;   // after the "End" line
};

// Results of every script operation.
enum : int {
  kScriptRan = 0,          // written, started and waited for; the spool tells the rest
  kScriptNotCreated = -1,  // ScriptFile cannot be written; nothing ran
  kScriptNotStarted = -2,  // the utility cannot be started
};

// Writes ScriptFile, journals it, runs ToolCommand with CommandString +
// ScriptArgument, waits at most 600,000 ms and journals the spool.
int RunScript(const ScriptRun& run);

// How many lines of SpoolFile equal text (given with its "\n"), letter case
// ignored; 0 when there is no SpoolFile.
int CountSpoolLines(const std::string& text);

// True when a line of SpoolFile begins with "ORA-": the server refused
// something the script asked.
bool SpoolHasServerError();

// Text made safe to stand inside a quoted SQL literal: every apostrophe doubled.
std::string QuoteLiteralText(const std::string& text);

// "It's impossible to create file " + path + ".  Processing is not possible!"
std::string CannotCreateText(const std::string& path);
