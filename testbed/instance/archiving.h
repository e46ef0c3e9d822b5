// Archiving as the server does it: the places the archive destinations name
// and the checks the server makes of them, the archive files' names, the log
// switch with the groups that wait to be archived, the archiver's work and
// manual ARCHIVE LOG. Shared by the instance's files only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "instance.h"

namespace standin {

// One place the archiver writes to: a folder, or (8.0's LOG_ARCHIVE_DEST)
// a text the archive file's name is appended to as it is.
struct ArchiveTarget {
  std::string parameter;  // as the server names it: LOG_ARCHIVE_DEST_1, LOG_ARCHIVE_DEST ...
  std::string text;       // the folder or prefix as written, quotes removed
  bool prefix = false;
};

// The local destinations the parameters name, in the server's order; the
// release's default (OracleHome\RDBMS) when none is set.
std::vector<ArchiveTarget> LocalArchiveTargets(const InstanceState& state,
                                               const std::vector<Parameter>& parameters);

// 8.1 and later: every destination that is set must read LOCATION=... or
// SERVICE=... (ORA-16024), and with checkFolders a local one must name a
// folder that exists (ORA-16032 and the operating system's lines). The lines
// of the first refusal; empty when the server takes them. 8.0 checks nothing
// here: its archiver fails when it archives.
std::vector<std::string> DestinationRefusal(const InstanceState& state,
                                            const std::vector<Parameter>& parameters,
                                            bool checkFolders);

// The archive file of a sequence in a target: LOG_ARCHIVE_FORMAT (the Windows
// default ARC%S.%T when unset) appended to the prefix, or put into the folder.
std::string ArchiveFilePath(const InstanceState& state, const ArchiveTarget& target,
                            std::int64_t sequence);

// Whether the archiver can write into the target now: the folder it names
// (for a prefix, the folder the prefix lies in) exists.
bool TargetWritable(const ArchiveTarget& target);

// The online group that holds a log sequence: the groups are used in turn.
const LogGroup* GroupOfSequence(const InstanceState& state, std::int64_t sequence);
bool GroupWaitsToBeArchived(const InstanceState& state, int group);

// ALTER SYSTEM SWITCH LOGFILE: in ARCHIVELOG mode the group switched out waits
// to be archived; when the next group still waits, the switch waits too
// (outcome.waiting) and completes once the archiver has freed that group.
Outcome SwitchLogfile(InstanceState& state);

// What the archiver does whenever it may: when started, it archives every
// group that waits, but the current one, and a waiting log switch completes
// as soon as its next group is free. Nothing in NOARCHIVELOG mode.
void ArchiverRuns(InstanceState& state);

// ALTER SYSTEM ARCHIVE LOG CURRENT | ALL | NEXT | SEQUENCE n: archives even
// with the archiver stopped.
enum class ManualArchive { Current, All, Next, Sequence };
Outcome ArchiveLogManually(InstanceState& state, ManualArchive what, std::int64_t sequence);

}  // namespace standin
