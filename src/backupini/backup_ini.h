// KELDAR's configuration file, "keldar.ini" in the current directory.
#pragma once

// Writes the file anew from the run and the window's backup directory,
// password and instance fields. A file that cannot be created is journalled
// as an error; nothing is journalled on success.
void WriteBackupIni();
