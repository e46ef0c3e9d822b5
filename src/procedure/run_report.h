// What a run of the procedure, or a check of the server without fixes, found
// and left: the settings KELDAR needs, each as found before and after. A front
// end prints it; nothing here decides anything.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The settings in the order the procedure visits them.
enum class Setting : int {
  NlsLang,
  CharacterSet,
  ControlFile,
  RedoLogs,
  ArchiveLogMode,
  AutoArchive,
  ArchiveDestination,
  FreeSpace,
};
inline constexpr int kSettingCount = 8;

// Short name of a setting, as printed.
const char* SettingName(Setting setting);

struct SettingState {
  bool known = false;    // the setting was looked at
  bool inOrder = false;  // it is as KELDAR needs it
  std::string found;     // what was found, in words
  std::string action;    // what the procedure does (or would do) about it
};

using SettingStates = std::array<SettingState, kSettingCount>;

inline SettingState& StateOf(SettingStates& states, Setting setting) {
  return states[static_cast<int>(setting)];
}
inline const SettingState& StateOf(const SettingStates& states, Setting setting) {
  return states[static_cast<int>(setting)];
}

// Something the run needs before it may change the server.
struct Precondition {
  std::string what;  // in words, as printed
  bool met = false;
  std::string problem;  // what is missing and how to fix it; empty when met
};

struct RunReport {
  bool inputsAccepted = false;  // past the operator's inputs
  bool completed = false;       // the closing lines were written
  bool ready = false;           // completed, and every setting proven in order
  // The run has touched the server or its files: set at the moment of the
  // first change (a utility started for a script that changes the server, a
  // rewrite of the instance's own parameter file), never guessed afterwards.
  bool serverChanged = false;
  SettingStates before;  // as the checks found them
  SettingStates after;   // as the closing checks found them
  // Looked at before the first change (none when nothing was to change).
  std::vector<Precondition> preconditions;
};

// The report of the last "Begin" (reset at every click).
RunReport& LastRunReport();
// The run is changing the server now (sets serverChanged).
void NoteServerChanged();

// Free space judged as the procedure judges it: room for the fixes, room only
// for the fixes without the doubled estimate (the operator is asked), or too
// little.
enum class SpaceVerdict { Enough, Tight, NotEnough };
SpaceVerdict JudgeFreeSpace(std::int64_t controlFileSize, std::int64_t groups,
                            std::int64_t groupBytes, std::int64_t freeBytes);

// The checks of "Begin" with no fix: the inputs, the parameter files, NLS_LANG
// read from the registry, the connection, the release, then the session
// queries and the free space. Nothing is written anywhere but the journal.
// Each setting is journalled with what a run would do; false when the check
// could not go through (the journal says why).
bool CheckServerOnly(SettingStates& states);
