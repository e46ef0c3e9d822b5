// Windows paths as the stand-in's files see them. Under Windows (and Wine) a
// path is used as it is. In the native build there is no drive C:, so a drive
// path "C:\oracle\ora92" lands under a root directory as "<root>/c/oracle/ora92",
// and every name is looked up without regard to letter case, as Windows does.
// The root is STANDIN_DRIVE_ROOT, or whatever SetDriveRoot was given.
#pragma once

#include <string>
#include <vector>

namespace standin {

// Overrides STANDIN_DRIVE_ROOT for this process (native build only; empty text
// goes back to the environment).
void SetDriveRoot(const std::string& root);
std::string DriveRoot();

// The path on this machine for a Windows path (absolute with a drive letter, or
// relative to the current directory). Existing names are found whatever their
// case; names not found yet keep the case given.
std::string HostPath(const std::string& windowsPath);

// The folder part of a Windows path, without the trailing separator ("" when none).
std::string WindowsDirectory(const std::string& windowsPath);

bool FileExists(const std::string& windowsPath);
bool DirectoryExists(const std::string& windowsPath);
// Whole text file, line ends CR LF or LF, as lines without their ends.
bool ReadLines(const std::string& windowsPath, std::vector<std::string>& lines);
bool ReadWhole(const std::string& windowsPath, std::string& content);
// Writes the lines with CR LF after each (the files of a Windows server).
bool WriteLines(const std::string& windowsPath, const std::vector<std::string>& lines);
bool WriteWhole(const std::string& windowsPath, const std::string& content);

std::string Upper(std::string text);
std::string Lower(std::string text);
bool EqualNoCase(const std::string& a, const std::string& b);
std::string Trim(const std::string& text);

// Blocks the calling thread; the stand-in's hanging faults use it.
void SleepMilliseconds(unsigned milliseconds);

}  // namespace standin
