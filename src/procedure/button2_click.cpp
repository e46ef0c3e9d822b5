// "Begin": the whole preparation, stage after stage; the first stage that
// fails has reported why and ends the run.
#include "app/main_form.h"
#include "app/run_state.h"
#include "procedure/procedure.h"
#include "procedure/run_report.h"
#include "procedure/stop_request.h"
#include "restore/run_recorder.h"

namespace {

// A run is going: a second click (a message served while a utility is waited
// for) starts nothing.
bool running = false;

class RunningScope {
 public:
  RunningScope() { running = true; }
  ~RunningScope() { running = false; }
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;
};

// A requested stop is taken only here, between stages: each stage before
// such a point has left the instance open.
bool RunStages(ProcedureValues& run) {
  ForgetRunRecord();
  if (!CheckInputs()) {
    return false;
  }
  LastRunReport().inputsAccepted = true;
  TakeReleaseChoice();
  DiscoverParameterFiles();
  if (!CheckNlsLangSetting() || !ConnectToInstance() || !FindServerRelease() || !SetToolCommand() ||
      !SaveBasicParameters()) {
    return false;
  }
  if (StopHereOnRequest() || !CheckCharacterSet(run) || StopHereOnRequest() ||
      !CheckControlFiles(run) || !CheckRedoLogs(run)) {
    return false;
  }
  if (run.ControlFilesOk && run.RedoLogsOk) {
    ReportNoFileToAdd();
  } else if (!CheckFreeSpace(run)) {
    return false;
  }
  if (!run.ControlFilesOk && !(ServerCanBeBroughtBack(run) && AddControlFile(run))) {
    return false;
  }
  if (StopHereOnRequest()) {
    return false;
  }
  if (!run.RedoLogsOk && !(ServerCanBeBroughtBack(run) && AddRedoLogs(run))) {
    return false;
  }
  if (StopHereOnRequest() || !CheckArchiveMode(run)) {
    return false;
  }
  const bool archiveInOrder = run.ArchiveLogModeOk && run.AutoArchiveOk && run.ArchiveDestOk;
  if (!archiveInOrder && !ServerCanBeBroughtBack(run)) {
    return false;
  }
  if (!EditArchiveParameters(run) || !RestartIntoArchiveMode(run) || StopHereOnRequest()) {
    return false;
  }
  return CompleteRun(run);
}

}  // namespace

void TMF::Button2Click() {
  if (running) {
    return;
  }
  RunningScope scope;
  LastRunReport() = RunReport{};
  ProcedureValues run;
  RunStages(run);
}
