// One member of every redo log group in the backup directory: the groups
// lacking one get a new member there through one restricted-mode script.
#pragma once

// Results other than 0 (members added, the database mounted and opened).
enum : int {
  kMembersShutdownNotRun = -1,   // also: the member script cannot be written
  kMembersImmediateNotRun = -2,  // also: the utility for the member script cannot be started
  kMembersNotDown = -3,
  kMembersStartupNotRun = -8,
  kMembersNotMounted = -9,
};

// Reads LogGroupList and the backup directory (Edit1 to recognise members
// already there, BackupDir for new names); fills FileList with
// "group:member=new member" for each group that gets one.
int AddRedoLogMembers();
