// Text parameter files (init<SID>.ora, IFILEs, the file of CREATE SPFILE FROM
// PFILE) as the server's parameter reader takes them: lines a backslash
// continues, comments, quoted values, the backslash as escape character, and
// several "name = values" on one line with their values separated by commas
// or blanks.
#pragma once

#include <string>
#include <vector>

#include "instance.h"

namespace standin {

// How a backslash inside a line is read. Escape: the character after it is
// taken literally unless it is a letter or digit (then the backslash stays a
// plain character). Literal: every backslash is a plain character. Under both
// a backslash ending a line outside quotes continues the line.
enum class BackslashReading { Escape, Literal };

// The parameter_backslash knob of the instance: escape unless it says literal.
BackslashReading BackslashReadingOf(const InstanceState& state);

// The settings of the file's lines in file order: names in lower case, values
// without quotes. False when a line breaks the syntax: settings then holds
// those before that line and error the server's LRM- line.
bool ReadParameterText(const std::vector<std::string>& lines, BackslashReading reading,
                       std::vector<Parameter>& settings, std::string& error);

}  // namespace standin
