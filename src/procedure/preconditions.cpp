// What the run needs to bring the server back up after it has taken it down,
// looked at before the first change: a folder to put files in, the utility
// every change goes through, a parameter file that can be edited, and a
// listener that can reach the instance while it is down. A run that lacks one
// of them stops with nothing changed instead of leaving a server it cannot
// start again.
#include <memory>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "app/run_state.h"
#include "common/text_rules.h"
#include "discovery/listener_registration.h"
#include "journal/journal.h"
#include "paramfile/parameter_file_conversion.h"
#include "platform/file_queries.h"
#include "platform/file_system.h"
#include "platform/text_file.h"
#include "procedure/procedure.h"
#include "procedure/run_report.h"
#include "restore/run_recorder.h"
#include "storage/folder_probe.h"

namespace {

// A file the server or the program will write over is none yet, or a file
// that can be opened for writing (nothing is written to it).
bool CanWriteOver(const std::string& path) {
  platform::FoundFile found;
  if (!platform::FindFile(path, found)) {
    return true;
  }
  return !found.isFolder && platform::OpenTextFile(path, platform::TextFileMode::Append) != nullptr;
}

// The folder of a file path, without its last "\" unless it is a drive's root.
std::string FolderOf(const std::string& path) {
  std::string folder = ExtractFilePath(path);
  if (folder.size() > 1 && folder.back() == '\\' && folder[folder.size() - 2] != ':') {
    folder.pop_back();
  }
  return folder.empty() ? std::string(".") : folder;
}

Precondition BackupFolder() {
  const std::string folder = MF->Edit1.Text();
  Precondition found{"backup directory " + folder + " can take files", CanMakeFileIn(folder), ""};
  if (!found.met) {
    found.problem = "The backup directory " + folder +
                    " does not exist or no file can be made in it: the control file copy, the "
                    "redo log members and the archived logs go there. Create it or give write "
                    "access to it, or choose another directory.";
  }
  return found;
}

Precondition Utility() {
  // The program the release's scripts run (for 8.0.4 through the batch file),
  // as the command lines name it; --check has not made them.
  const std::string utility =
      OracleHome + (ReleaseKind == kRelease804 ? "\\BIN\\svrmgr30.exe" : "\\BIN\\sqlplusw.exe");
  Precondition found{"utility " + utility + " is there", platform::FileExists(utility), ""};
  if (!found.met) {
    found.problem = "The Oracle utility " + utility +
                    " is missing: the instance is shut down and started through it. Check the "
                    "Oracle installation in " +
                    OracleHome + " and the release chosen.";
  }
  return found;
}

Precondition ParameterFile() {
  if (ReleaseKind == kRelease9) {
    const std::string file = kDefaultTextParameterFile;
    const bool met = CanMakeFileIn(FolderOf(file)) && CanWriteOver(file);
    Precondition found{file + " can be written", met, ""};
    if (!met) {
      found.problem = "The file " + std::string(file) +
                      " cannot be written: the server parameter file is changed through it. "
                      "Give write access to c:\\ (and to " +
                      file + " if it exists).";
    }
    return found;
  }
  const std::string& file = MF->InitFilePath;
  const bool met = !file.empty() && platform::FileExists(file) && CanMakeFileIn(FolderOf(file));
  Precondition found{"parameter file " + file + " can be edited", met, ""};
  if (!met) {
    found.problem =
        file.empty()
            ? "No text parameter file of the instance was found in " + InstanceParameterFile() +
                  " (no db_name or IFILE line): the parameters cannot be changed."
            : "The parameter file " + file +
                  " is missing or its folder takes no new file (its backup is written beside "
                  "it): the parameters cannot be changed. Give write access to that folder.";
  }
  return found;
}

Precondition StaticListenerEntry() {
  const std::string path = ListenerFilePath();
  const std::string sid = MF->InstanceSid;
  const bool met = !path.empty() && FileHasStaticEntry(path, sid);
  Precondition found{"static listener entry for " + sid + " in " + path, met, ""};
  if (!met) {
    found.problem = "The listener of the Oracle home has no static entry for instance " + sid +
                    " (a SID_DESC with SID_NAME = " + sid + " in " + path +
                    "): once the instance is down, the Oracle utility could not reach it through " +
                    ConnectString +
                    " to start it again. Add the entry (Net Configuration Assistant or by hand) "
                    "and restart the listener service.";
  }
  return found;
}

}  // namespace

std::vector<Precondition> CheckPreconditions() {
  return {BackupFolder(), Utility(), ParameterFile(), StaticListenerEntry()};
}

bool ServerCanBeBroughtBack(ProcedureValues& run) {
  if (run.PreconditionsMet) {
    return true;
  }
  const std::vector<Precondition> found = CheckPreconditions();
  LastRunReport().preconditions = found;
  bool met = true;
  for (const Precondition& precondition : found) {
    if (!precondition.met) {
      WriteJournal(precondition.problem + " Nothing has been changed on the server!",
                   kJournalError);
      met = false;
    }
  }
  // Before the first change: the record a stopped run is put back from.
  if (met && !BeginRunRecord()) {
    WriteJournal("The run record " + ActiveRunRecordPath() +
                     " cannot be written: a run that stopped half way could not be put back "
                     "from it. Give write access to the program's folder. Nothing has been "
                     "changed on the server!",
                 kJournalError);
    met = false;
  }
  run.PreconditionsMet = met;
  return met;
}
