// KELDAR's configuration file, "keldar.ini" in the current directory.
#pragma once

// Writes the file anew from the run and the window's backup directory,
// password and instance fields, replacing an earlier one only once the new one
// is whole. A file that cannot be created or written is journalled as an
// error (an earlier file then stays as it was); nothing is journalled on
// success.
void WriteBackupIni();
