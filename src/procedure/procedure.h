// The preparation procedure that "Begin" runs (TMF::Button2Click): its stages
// in the order they run. Each stage reads and writes the run state and the
// values of this run; a stage that answers false has reported why and the
// procedure ends there, undoing nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "procedure/run_report.h"

// Values of one run, all reset at every "Begin".
struct ProcedureValues {
  bool ControlFilesOk = false;
  bool RedoLogsOk = false;
  bool ArchiveLogModeOk = false;
  bool AutoArchiveOk = false;
  bool ArchiveDestOk = false;
  // Sizes in bytes, 64-bit so that files of 2 GiB and more count right.
  std::int64_t ControlFileSize = 0;  // the first control file
  std::int64_t LogGroupBytes = 0;    // "bytes" of the last row of v$log
  // Something on the server was changed by this run: the closing checks
  // run again to prove it.
  bool ServerChanged = false;
  // "c:\pfile.ora" was written from the server parameter file in this run.
  bool TextParameterFileWritten = false;
  // Everything needed to bring the server back was found before the first
  // change.
  bool PreconditionsMet = false;
};

// The operator's inputs; a refused input has shown its message and put the
// focus on its control.
bool CheckInputs();
// ConnectPassword, ConnectUser, ReleaseKind (and for 8.0.4 InitFilePath)
// from the radio buttons.
void TakeReleaseChoice();

// init<SID>.ora: InitFilePath or SpfilePath, journalled.
std::string InstanceParameterFile();
void DiscoverParameterFiles();

// NLS_LANG, the first connection, the release from the banner.
bool CheckNlsLangSetting();
bool ConnectToInstance();
bool FindServerRelease();
// ServerRelease as the banner gives it: the nine characters after "Release ",
// leading blanks removed ("8.1.7.0.0").
std::string ReleaseFromBanner(const std::string& banner);
// ToolCommand, CommandString and ScriptArgument; for 8.0.4 the batch file.
bool SetToolCommand();
// The journal's form of CommandString: the password masked.
std::string ShownCommandString();
// The parameters as they were before the tool first changed anything.
std::string SavedParameterFile();
bool SaveBasicParameters();

// Before the first change of a run: what is needed to bring the server back
// after a shutdown (the backup directory, the utility, a parameter file that
// can be edited, a static listener entry) is there. Each missing one is
// journalled as an error with what to do; nothing has been changed then.
bool ServerCanBeBroughtBack(ProcedureValues& run);
// The same, looked at without a journal line.
std::vector<Precondition> CheckPreconditions();

bool CheckCharacterSet(ProcedureValues& run);
// True when the database character set is CL8MSWIN1251; found is the set.
bool QueryCharacterSetIsWanted(std::string& found);

bool CheckControlFiles(ProcedureValues& run);
bool AddControlFile(ProcedureValues& run);
// Fills FileList from a control_files value, each entry journalled.
void SplitControlFiles(const std::string& value);
// A control file lies in the backup directory (queries only).
bool QueryControlFileInBackup();
// The same, with the size of the first control file; false when the query
// gives no row.
bool QueryControlFiles(bool& inBackup, std::int64_t& firstSize);

bool CheckRedoLogs(ProcedureValues& run);
bool AddRedoLogs(ProcedureValues& run);
// Every redo log group has a member in the backup directory (queries only).
bool QueryRedoLogsInBackup();
// The same, with the number of groups and "bytes" of the last; false when
// v$log gives no row.
bool QueryRedoLogs(bool& inBackup, std::int64_t& groupCount, std::int64_t& lastBytes);

// 1 for "A" or "a" ... 26 for "Z" or "z"; -1 for any other character.
int DriveNumber(char letter);
bool CheckFreeSpace(const ProcedureValues& run);
// The report's free space when nothing is to be added.
void ReportNoFileToAdd();
// Free bytes of the backup directory's drive (-1 when it cannot be queried).
std::int64_t BackupDriveFreeSpace();

bool CheckArchiveMode(ProcedureValues& run);
bool EditArchiveParameters(ProcedureValues& run);
bool RestartIntoArchiveMode(ProcedureValues& run);
// The three archive settings as the server reports them (queries only).
struct ArchiveSettings {
  bool logModeFound = false;
  bool archiveLogMode = false;
  bool archiverFound = false;
  bool autoArchive = false;
  bool destinationsFound = false;
  bool destinationInBackup = false;
};
ArchiveSettings QueryArchiveSettings();
// The three archive settings as report entries.
void ReportArchiveSettings(const ArchiveSettings& found, SettingStates& states);

// The final reconnect, the proof of a changed server, the closing lines and
// KELDAR.INI.
bool CompleteRun(const ProcedureValues& run);
