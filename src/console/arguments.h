// The console program's command line, read into what the operator would set
// in the window. Pure: no file, no console, no run state is touched.
#pragma once

#include <string>
#include <vector>

enum class ConsoleMode {
  Run,              // "Begin"
  Check,            // the checks alone, nothing changed
  RestartServices,  // "Restart Oracle Services"
  Restore,          // put the server back after a stopped run
  RestoreCheck,     // what --restore would do, nothing changed
  Help,
};

// Exit codes of the console program.
enum : int {
  kExitReady = 0,           // the server is ready, verified by the closing checks
  kExitStopped = 1,         // stopped with the server as it was found
  kExitBadArguments = 2,    // nothing was touched
  kExitCheckFoundWork = 3,  // --check: something to fix
  kExitServerChanged = 4,   // stopped after this run changed the server: look now
};

struct ConsoleArguments {
  ConsoleMode mode = ConsoleMode::Run;
  std::string backupDir;  // as given; empty when not given
  std::string sid;
  bool sidGiven = false;
  std::string connect;
  bool connectGiven = false;
  int releaseKind = -1;  // ReleaseKind of --release; -1 when not given
  std::string passwordFile;
  bool passwordFileGiven = false;
  bool yes = false;
  bool json = false;
};

struct ParsedArguments {
  bool ok = false;
  std::string error;  // one line, when not ok
  ConsoleArguments arguments;
};

// The arguments after the program's name. Option names are taken without
// regard to case; "/?", "-?" and "-h" ask for the help; a separate value that
// begins with "--" is the next option, not a value.
ParsedArguments ParseConsoleArguments(const std::vector<std::string>& arguments);

// --help's text: usage, options and exit codes.
std::string ConsoleUsage();
