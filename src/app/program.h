#pragma once

// Creates the main window and the data module and runs the program to its end.
// Returns the process exit code.
int RunProgram();
