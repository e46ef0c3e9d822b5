// keldprepc: the window's start-up and procedure run unattended. The command
// line sets what the operator would set; the console view prints the journal
// and answers the boxes. Returns the exit code.
#pragma once

#include <string>
#include <vector>

#include "console/console_text.h"

// The arguments after the program's name; in is standard input (the password
// when it is not a console).
int RunConsoleProgram(const std::vector<std::string>& arguments, console::TextIn& in,
                      console::TextOut& out, console::TextOut& err);
