// Line primitives over text parameter files (init<SID>.ora, the file an IFILE
// line names, "c:\pfile.ora"): read one parameter's value, comment out
// matching lines, add a line behind an anchor. They know no parameter; callers
// pass names, keys and lines. Edits are reported in the journal.
#pragma once

#include <string>

// The value of the first line that starts with name + "=", or else of the
// first that starts with name + " =", with blanks and "=" removed from its
// front and its line end from its back. Empty when the file cannot be read or
// no line matches. Lines are read whole, however long.
std::string ReadParameterValue(const std::string& path, const std::string& name);

// The same; false when the file cannot be opened or a read fails before the
// line is found (a value that will be written back must not be taken from a
// file read only in part).
bool ReadWholeParameterValue(const std::string& path, const std::string& name, std::string& value);

// Puts "#" in front of every line whose text without spaces contains the key
// without spaces, one journal entry per line. 0 when the file was rewritten
// (also when nothing matched), -1 on failure (reported).
int CommentOutParameter(const std::string& path, const std::string& key);

// Writes newText behind every line that matches the anchor as above, or, when
// none does, "\n" and newText at the end. 0 when the file was rewritten, -1 on
// failure (reported).
int AddParameterLine(const std::string& path, const std::string& anchor,
                     const std::string& newText);

// The text without any space character (code 32); tabs and line ends stay.
std::string StripSpaces(const std::string& text);

// A path as it is written into a parameter file so that the server reads it
// back as that path: the server takes a backslash before anything but a
// letter or digit as an escape, and one at the end of a line as a
// continuation, so such a backslash is doubled ("D:\_BAK\" gives
// "D:\\_BAK\\"). Where a server reads backslashes literally, the doubled
// one is a doubled separator, which Windows takes as one.
std::string ParameterFilePath(const std::string& path);

// Where an edit leaves the file's previous content: drive and directory of
// the path, the first five characters of its base name, the first three of
// its extension, ".old" ("C:\ORANT\DATABASE\initORCL.ora" gives
// "C:\ORANT\DATABASE\initOora.old").
std::string ParameterBackupName(const std::string& path);
