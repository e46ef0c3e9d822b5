// A further control file in the backup directory: registered in the parameter
// file after the existing ones and copied from the last of them while the
// instance is down.
#pragma once

// Results other than 0 (the copy is in place and the database open again).
enum : int {
  kControlCopyNotSaved = -1,        // the parameters could not be saved first
  kControlCopyNoLocalCopy = -2,     // the copy in the current directory failed
  kControlCopyShutdownNotRun = -3,  // the transactional shutdown could not be run
  kControlCopyImmediateNotRun = -4,
  kControlCopyNotDown = -5,        // the immediate shutdown left the instance up
  kControlCopyValueUnusable = -6,  // control_files cannot be extended; nothing changed
  kControlCopyFailed = -7,
  kControlCopyStartupNotRun = -8,
  kControlCopyNotOpened = -9,
  kControlCopyCommentOutFailed = -10,
  kControlCopyAddLineFailed = -11,
  kControlCopySpfileFailed = -12,
};

// Reads FileList (the control files, the last one copied), InitFilePath,
// ReleaseKind and the backup directory of Edit1. Every step is journalled.
int AddControlFileCopy();
