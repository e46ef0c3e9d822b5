// Line primitives over text parameter files (init<SID>.ora, the file an IFILE
// line names, "c:\pfile.ora"): read one parameter's value, comment out
// matching lines, add a line behind an anchor. They know no parameter; callers
// pass names, keys and lines. Edits are reported in the journal.
#pragma once

#include <string>

// The value of the first line that starts with name + "=", or else of the
// first that starts with name + " =", with blanks and "=" removed from its
// front and its line end from its back. Empty when the file cannot be read or
// no line matches.
std::string ReadParameterValue(const std::string& path, const std::string& name);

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

// Where an edit leaves the file's previous content: drive and directory of
// the path, the first five characters of its base name, the first three of
// its extension, ".old" ("C:\ORANT\DATABASE\initORCL.ora" gives
// "C:\ORANT\DATABASE\initOora.old").
std::string ParameterBackupName(const std::string& path);
