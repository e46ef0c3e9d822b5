#include "restore/run_recorder.h"

#include <cstddef>
#include <optional>

#include "app/main_form.h"
#include "app/run_state.h"
#include "journal/journal.h"
#include "paramfile/parameter_file_conversion.h"
#include "paramfile/whole_text_file.h"
#include "platform/clock.h"
#include "restore/run_record_file.h"

namespace {

std::optional<RunRecord> active;
std::string activePath;

bool Save() {
  return active && WriteRunRecordFile(activePath, *active);
}

std::string Padded(int value, std::size_t width) {
  std::string text = std::to_string(value);
  return std::string(text.size() < width ? width - text.size() : 0, '0') + text;
}

// "dd.mm.yyyy hh:mm:ss".
std::string TimeText(const platform::LocalDateTime& t) {
  return Padded(t.day, 2) + "." + Padded(t.month, 2) + "." + Padded(t.year, 4) + " " +
         Padded(t.hour, 2) + ":" + Padded(t.minute, 2) + ":" + Padded(t.second, 2);
}

}  // namespace

void ForgetRunRecord() {
  active.reset();
  activePath.clear();
}

bool BeginRunRecord() {
  RunRecord record;
  record.started = TimeText(platform::CurrentLocalTime());
  record.instance = MF->InstanceSid;
  record.connect = ConnectString;
  record.release = ServerRelease;
  record.releaseKind = ReleaseKind;
  record.oracleHome = OracleHome;
  record.initFile = InstanceInitFile();
  record.initTaken = ReadWholeTextFile(record.initFile, record.initText);
  if (ReleaseKind == kRelease9) {
    record.parameterFile = ServerParameterFile();
  } else {
    record.parameterFile = MF->InitFilePath;
    record.parametersTaken = ReadWholeTextFile(record.parameterFile, record.parameters);
    if (!record.parametersTaken) {
      return false;
    }
  }
  record.stage = "checks";
  active = record;
  activePath = RunRecordPath(record.instance);
  if (!Save()) {
    ForgetRunRecord();
    return false;
  }
  return true;
}

std::string ActiveRunRecordPath() {
  return activePath.empty() ? RunRecordPath(MF->InstanceSid) : activePath;
}

void RecordStage(const std::string& stage, bool shutsDown) {
  if (!active) {
    return;
  }
  active->stage = stage;
  active->shutDown = active->shutDown || shutsDown;
  Save();
}

void RecordParameterCopy(const std::string& textFile) {
  if (!active || active->parametersTaken) {
    return;
  }
  active->parametersTaken = ReadWholeTextFile(textFile, active->parameters);
  if (!active->parametersTaken) {
    active->parameters.clear();
  }
  Save();
}

void RecordChangedFile(const std::string& path, const std::string& backup) {
  if (!active) {
    return;
  }
  for (const ChangedFile& file : active->changed) {
    if (file.path == path) {
      return;
    }
  }
  active->changed.push_back({path, backup});
  Save();
}

bool RecordCompleted() {
  if (!active) {
    // A run with nothing to change that completes supersedes the record a
    // stopped run left: putting its parameters back now would undo what the
    // server has become since (the preparation finished by hand, say).
    RunRecord earlier;
    std::string error;
    activePath = RunRecordPath(MF->InstanceSid);
    if (ReadRunRecordFile(activePath, earlier, error) != RecordRead::Read || earlier.completed) {
      activePath.clear();
      return true;
    }
    active = earlier;
  }
  active->completed = true;
  active->stage = "completed";
  if (!Save()) {
    WriteJournal("The run record " + activePath +
                     " could not be marked completed: remove it, or keldprepc --restore would "
                     "take the parameters back to before this run.",
                 kJournalError);
    return false;
  }
  return true;
}
