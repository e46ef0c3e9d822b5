// A copy of the instance's parameters as they were before the tool first
// changed anything, kept in the program's folder; later failures tell the
// operator to restore from it.
#include "app/main_form.h"
#include "app/run_state.h"
#include "journal/journal.h"
#include "paramfile/parameter_file_conversion.h"
#include "platform/file_queries.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "procedure/procedure.h"

std::string SavedParameterFile() {
  return platform::ExecutableDirectory() + "\\pfile" + MF->ComboBox1.Text() + ".ora";
}

bool SaveBasicParameters() {
  const std::string saved = SavedParameterFile();
  if (platform::FileExists(saved)) {
    return true;
  }
  if (ReleaseKind == kRelease9) {
    ConvertParameterFile(0, saved);
  } else {
    platform::CopyFileKeeping(MF->InitFilePath, saved);
  }
  // Nothing is changed unless the copy to restore from is really there.
  if (!platform::FileExists(saved)) {
    WriteJournal("Basic parameters could not be stored in " + saved +
                     ". Nothing has been changed. Processing is not possible!",
                 kJournalError);
    return false;
  }
  WriteJournal(std::string(ReleaseKind == kRelease9 ? "Basic SPFILE" : "Basic IPFILE") +
                   " parameters are stored in " + saved,
               kJournalPlain);
  return true;
}
