// The console program's closing summary as one JSON object.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/arguments.h"
#include "procedure/run_report.h"

struct ConsoleSummary {
  ConsoleMode mode = ConsoleMode::Run;
  int exitCode = kExitStopped;
  std::string outcome;        // "ready", "stopped", "incomplete", "in order", ...
  std::string release;        // the server's release text; empty when not reached
  std::string releaseChoice;  // the checked release button: "8.1.X", "8.0.4", "9.X" or ""
  std::string instance;
  std::string connect;
  std::string backupDir;
  bool serverChanged = false;              // the run changed the server or its files
  std::string instanceStatus = "unknown";  // open, mounted, started, down, unknown
  std::string lastError;                   // the last error entry of the journal; empty: none
  std::string workDir;                     // the folder the program ran in, absolute
  bool settingsKnown = false;              // before: the checks ran (some of them)
  bool afterKnown = false;                 // after: the run completed, or nothing was changed
  SettingStates before;
  SettingStates after;
  std::vector<std::string> files;  // written by this run and still there, absolute
  // What a change needs, as looked at before the first one (or by --check).
  std::vector<Precondition> preconditions;
};

// Every text of the summary, given in the system's ANSI code page, as UTF-8.
using ToUtf8 = std::function<std::string(const std::string&)>;

// One line, no line end; every text passes through toUtf8.
std::string SummaryJson(const ConsoleSummary& summary, const ToUtf8& toUtf8);
