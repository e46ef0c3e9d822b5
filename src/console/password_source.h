// Where keldprepc takes the SYS password from: the first line of
// --password-file, else the first line of standard input when that is not a
// console, else a line typed on the console without echo. Never from the
// command line.
#pragma once

#include <string>

#include "console/arguments.h"
#include "console/console_text.h"

// False with a one-line reason when there is no password to take.
bool ReadPassword(const ConsoleArguments& arguments, console::TextIn& in, std::string& password,
                  std::string& problem);
