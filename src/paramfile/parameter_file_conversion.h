// Between a 9.x instance's server parameter file and a text parameter file
// that the line primitives can edit: the server writes one from the other
// through the script runner. The first conversion back into a server
// parameter file also saves init<SID>.ora and, for an instance that still
// starts from a text file, turns init<SID>.ora into a pointer to the server
// parameter file.
#pragma once

#include <string>

// The text parameter file used when the caller names none.
inline constexpr char kDefaultTextParameterFile[] = "c:\\pfile.ora";

// Results beyond the script runner's 0, -1, -2.
enum : int {
  kConversionRefused = -3,  // the spool does not show the file created
};

// Mode 0: "create pfile" at path from the server parameter file; any other
// mode: "create spfile" from the text file at path. 0 when the spool shows the
// file created, -1/-2 as the script runner, -3 when the server did not make it.
int ConvertParameterFile(int mode, const std::string& path);

// Where the switch-over puts things (SID = InstanceSid).
std::string InstanceInitFile();     // OracleHome + "\DATABASE\init" + SID + ".ora"
std::string DatabaseFolderCopy();   // OracleHome + "\DATABASE\init" + SID + ".old"
std::string ProgramFolderCopy();    // the program's folder + "\init" + SID + ".old"
std::string ServerParameterFile();  // OracleHome + "\DATABASE\spfile" + SID + ".ora"
// The directory of path, "\", its base name without extension, ".old".
std::string RetiredParameterFileName(const std::string& path);
