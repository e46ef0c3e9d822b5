// The values a parameter file gives to a parameter, read from either dialect
// (init<SID>.ora's "name = value" lines, or the "*.name=value" lines the
// server writes), enough to compare them with what the server has in force.
#pragma once

#include <string>
#include <vector>

// The values of the last line that sets the parameter (name in any case),
// without quotes, parentheses and blanks around them, escapes read as the
// server reads them; found is false when no line sets it.
std::vector<std::string> ParameterValues(const std::string& fileText, const std::string& name,
                                         bool& found);

// A value as v$parameter shows it ("a, b, c") cut into its values.
std::vector<std::string> ShownValues(const std::string& shown);

// The two lists name the same values, compared without regard to case (paths
// on Windows, TRUE/true).
bool SameValues(const std::vector<std::string>& a, const std::vector<std::string>& b);
