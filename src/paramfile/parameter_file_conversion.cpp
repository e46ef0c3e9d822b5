#include "paramfile/parameter_file_conversion.h"

#include <memory>

#include "app/main_form.h"
#include "app/run_state.h"
#include "common/text_rules.h"
#include "journal/journal.h"
#include "platform/clock.h"
#include "platform/file_queries.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/text_file.h"
#include "scripts/script_runner.h"

namespace {

std::string Sid() {
  return MF->InstanceSid;
}

// The pointer file is written beside init<SID>.ora and moved over it whole.
bool WritePointerFile(const std::string& initFile) {
  const std::string fresh = initFile + ".new";
  const std::string lines = "#Previous version of " + InstanceInitFile() + "\n" +
                            "#was renamed to " + DatabaseFolderCopy() + "\n" + "#by KELDPREP.EXE " +
                            DateText(platform::CurrentLocalTime()) + "\n" + "SPFILE='" +
                            ServerParameterFile() + "'\n";
  std::unique_ptr<platform::TextFile> file =
      platform::OpenTextFile(fresh, platform::TextFileMode::Create);
  bool ok = file && file->Write(lines) && file->Commit();
  file.reset();
  ok = ok && platform::MoveFileReplacing(fresh, initFile);
  if (!ok) {
    platform::RemoveFile(fresh);
  }
  return ok;
}

// Saves init<SID>.ora once and, for a 9.x instance that starts from a text
// parameter file, retires that file and points init<SID>.ora at the server
// parameter file.
void SwitchOver() {
  if (platform::FileExists(ProgramFolderCopy())) {
    return;
  }
  platform::CopyFileKeeping(InstanceInitFile(), ProgramFolderCopy());
  platform::CopyFileKeeping(InstanceInitFile(), DatabaseFolderCopy());
  const std::string initFilePath = MF->InitFilePath;
  if (ReleaseKind != kRelease9 || initFilePath.empty()) {
    return;
  }
  const std::string retired = RetiredParameterFileName(initFilePath);
  if (platform::RenameFile(initFilePath, retired)) {
    WriteJournal("File " + initFilePath + " has been renamed into " + retired + " successfully!",
                 kJournalPlain);
  } else {
    WriteJournal("File " + initFilePath + " has not been renamed into " + retired +
                     ", error number " + std::to_string(platform::LastSystemError()),
                 kJournalPlain);
  }
  if (!WritePointerFile(InstanceInitFile())) {
    WriteJournal(CannotCreateText(InstanceInitFile()), kJournalError);
    return;
  }
  WriteJournal("", kJournalPlain);
}

}  // namespace

std::string InstanceInitFile() {
  return OracleHome + "\\DATABASE\\init" + Sid() + ".ora";
}

std::string DatabaseFolderCopy() {
  return OracleHome + "\\DATABASE\\init" + Sid() + ".old";
}

std::string ProgramFolderCopy() {
  return platform::ExecutableDirectory() + "\\init" + Sid() + ".old";
}

std::string ServerParameterFile() {
  return OracleHome + "\\DATABASE\\spfile" + Sid() + ".ora";
}

std::string RetiredParameterFileName(const std::string& path) {
  std::string directory = ExtractFilePath(path);
  std::string base = path.substr(directory.size());
  if (!directory.empty() && directory.back() == '\\') {
    directory.pop_back();
  }
  const std::size_t dot = base.find_last_of('.');
  if (dot != std::string::npos) {
    base.erase(dot);
  }
  return directory + "\\" + base + ".old";
}

int ConvertParameterFile(int mode, const std::string& path) {
  const std::string file = path.empty() ? kDefaultTextParameterFile : path;
  const std::string literal = QuoteLiteralText(file);
  if (mode == 0) {
    // Only the file the server writes now may be edited and fed back.
    platform::RemoveFile(file);
    if (platform::FileExists(file)) {
      WriteJournal(CannotCreateText(file), kJournalError);
      return kConversionRefused;
    }
  }
  ScriptRun run;
  run.bodyLines = {mode == 0 ? "create pfile='" + literal + "' from spfile;\n"
                             : "create spfile from pfile='" + literal + "';\n"};
  run.createFailureText = CannotCreateText(ScriptFileName());
  run.startFailureSuffix = " to shutdown database!";
  run.deletion = ScriptDeletion::BeforeResults;
  // The text copy is the program's own; a new server parameter file is the
  // server's.
  run.changesServer = mode == 1;
  bool created = false;
  run.afterWait = [&] {
    created = CountSpoolLines("File created.\n") != 0 && !SpoolHasServerError();
    // Only a server parameter file that exists may be pointed at.
    if (created && mode == 1) {
      SwitchOver();
    }
  };
  const int result = RunScript(run);
  if (result != kScriptRan) {
    return result;
  }
  return created ? 0 : kConversionRefused;
}
