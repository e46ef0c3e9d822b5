// The values the program's operations share for the whole run. Texts start
// empty and numbers at 0; nothing here outlives the run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using TStringList = std::vector<std::string>;

// Values kept as members of the main window.
struct MainWindowState {
  std::string BackupDir;     // chosen backup directory, upper case, no trailing backslash
  std::string InstanceSid;   // SID of the chosen instance (the text of ComboBox1)
  std::string InitFilePath;  // text parameter file; empty when a server parameter file is used
  std::int32_t BackupNameCounter = 0;  // lowest number tried next for a new backup-directory name
};

// Release in use, as ReleaseKind holds it.
enum : int {
  kRelease81 = 0,   // 8.1.X
  kRelease804 = 1,  // 8.0.4
  kRelease9 = 2,    // 9.X
};

// Program-wide values.
inline std::string OracleHome;        // ORACLE_HOME of the local installation
inline std::string ConnectString;     // TNS alias used to connect
inline std::string HostAddress;       // this computer's IP address, dotted
inline std::string ComputerName;      // this computer's name, upper case
inline std::string LogFileName;       // the day's log file, fixed at the end of start-up
inline TStringList ServiceList;       // running Oracle services found at start-up
inline TStringList FileList;          // control files, later the new redo log members
inline int ReleaseKind = kRelease81;  // 0 = 8.1.X, 1 = 8.0.4, 2 = 9.X
inline std::string ConnectUser;       // "SYS" or "internal"
inline std::string ConnectPassword;   // password typed in Edit2
inline std::string SpfilePath;        // server parameter file named in the init file
inline std::string ToolCommand;       // program that runs generated scripts
inline std::string CommandString;     // its command line without the script argument
inline std::string ScriptArgument;    // script argument appended to CommandString
inline std::string ServerRelease;     // release text read from the server banner
inline TStringList LogGroupList;      // redo log group numbers, made anew at each "Begin"

// Puts every program-wide value back to its start value.
void ResetProgramState();
