// Where the instance keeps its parameters: init<SID>.ora itself, the file its
// IFILE line names, or a server parameter file named by its SPFILE line.
#include "app/main_form.h"
#include "app/run_state.h"
#include "journal/journal.h"
#include "paramfile/parameter_file.h"
#include "procedure/procedure.h"

namespace {

// The IFILE value without one pair of quotes around it.
std::string WithoutQuotes(std::string value) {
  if (!value.empty() && value.front() == '\'') {
    value.erase(0, 1);
  }
  if (!value.empty() && value.front() == '"') {
    value.erase(0, 1);
  }
  if (!value.empty() && (value.back() == '\'' || value.back() == '"')) {
    value.pop_back();
  }
  return value;
}

}  // namespace

std::string InstanceParameterFile() {
  return OracleHome + "\\DATABASE\\init" + MF->InstanceSid + ".ora";
}

void DiscoverParameterFiles() {
  TMF& form = *MF;
  const std::string initFile = InstanceParameterFile();
  if (!ReadParameterValue(initFile, "db_name").empty()) {
    form.InitFilePath = initFile;
  } else if (const std::string ifile = ReadParameterValue(initFile, "IFILE"); !ifile.empty()) {
    form.InitFilePath = WithoutQuotes(ifile);
  } else if (const std::string spfile = ReadParameterValue(initFile, "SPFILE"); !spfile.empty()) {
    form.InitFilePath.clear();
    // The quotes around the path go, whatever they are.
    SpfilePath = spfile.size() >= 2 ? spfile.substr(1, spfile.size() - 2) : std::string();
  }
  if (!form.InitFilePath.empty()) {
    WriteJournal("init.ora = " + form.InitFilePath, kJournalPlain);
  }
  if (!SpfilePath.empty()) {
    WriteJournal("spfile.ora = " + SpfilePath, kJournalPlain);
  }
}
