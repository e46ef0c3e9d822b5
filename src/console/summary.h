// The console program's closing summary as one JSON object.
#pragma once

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
  bool settingsKnown = false;  // before: the checks ran (some of them)
  bool afterKnown = false;     // after: the run completed, or nothing was changed
  SettingStates before;
  SettingStates after;
  std::vector<std::string> files;  // written by this run and still there
  // What a change needs, as looked at before the first one (or by --check).
  std::vector<Precondition> preconditions;
};

// One line, no line end.
std::string SummaryJson(const ConsoleSummary& summary);
