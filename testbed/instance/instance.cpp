// What the instance's types answer by themselves: the release's generation and
// banner, the parameters in force, the control files and archive destination
// they name, the archiver's state; outcomes; and the small helpers the
// instance's files share.
#include "instance.h"

#include <algorithm>
#include <sstream>

#include "archiving.h"
#include "host_path.h"
#include "instance_internal.h"

namespace standin {

namespace {

bool IsTrue(const std::string& value) {
  return EqualNoCase(value, "TRUE");
}

}  // namespace

std::string Join(const std::vector<std::string>& items, const std::string& separator) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) {
      out += separator;
    }
    out += items[i];
  }
  return out;
}

std::string HomeOfStateFile(const std::string& oracleHome) {
  std::string home = oracleHome;
  while (!home.empty() && (home.back() == '\\' || home.back() == '/')) {
    home.pop_back();
  }
  return home;
}

Outcome NotAvailable(const InstanceState& state) {
  Outcome outcome;
  outcome.Error("ORA-01034: ORACLE not available");
  if (state.Generation() >= 81) {
    outcome.Error("ORA-27101: shared memory realm does not exist");
  }
  return outcome;
}

Outcome Failure(const std::string& text) {
  Outcome outcome;
  outcome.Error(text);
  return outcome;
}

bool Outcome::Ok() const {
  return std::none_of(items.begin(), items.end(), [](const OutcomeItem& i) { return i.isError; });
}

std::vector<std::string> Outcome::Errors() const {
  std::vector<std::string> errors;
  for (const OutcomeItem& item : items) {
    if (item.isError) {
      errors.push_back(item.text);
    }
  }
  return errors;
}

int InstanceState::Generation() const {
  if (!release.empty() && release[0] == '9') {
    return 92;
  }
  if (release.rfind("8.1", 0) == 0) {
    return 81;
  }
  return 80;
}

std::string InstanceState::Banner() const {
  if (!banner.empty()) {
    return banner;
  }
  const char* product = Generation() == 92   ? "Oracle9i"
                        : Generation() == 81 ? "Oracle8i"
                                             : "Oracle8";
  return std::string(product) + " Enterprise Edition Release " + release + " - Production";
}

const Parameter* InstanceState::FindParameter(const std::string& name) const {
  for (const Parameter& parameter : parameters) {
    if (parameter.name == Lower(name)) {
      return &parameter;
    }
  }
  return nullptr;
}

std::string InstanceState::ParameterValue(const std::string& name) const {
  const Parameter* parameter = FindParameter(name);
  if (parameter == nullptr) {
    if (Lower(name) == "log_archive_start") {
      return "FALSE";
    }
    return "";
  }
  std::vector<std::string> shown;
  for (const std::string& item : parameter->values) {
    shown.push_back(IsTrue(item) || EqualNoCase(item, "FALSE") ? Upper(item) : item);
  }
  return Join(shown, ", ");
}

std::vector<std::string> InstanceState::ControlFiles() const {
  const Parameter* parameter = FindParameter("control_files");
  if (parameter != nullptr && !parameter->values.empty()) {
    return parameter->values;
  }
  return {HomeOfStateFile(oracleHome) + "\\DATABASE\\CTL1" + sid + ".ORA"};
}

std::string InstanceState::ArchiveDestination() const {
  return LocalArchiveTargets(*this, parameters).front().text;
}

bool InstanceState::ArchiverStarted() const {
  return IsTrue(ParameterValue("log_archive_start"));
}

std::string InstanceState::ArchiverStatus() const {
  if (!ArchiverStarted()) {
    return "STOPPED";
  }
  for (const ArchiveTarget& target : LocalArchiveTargets(*this, parameters)) {
    if (TargetWritable(target)) {
      return "STARTED";
    }
  }
  return "FAILED";
}

bool InstanceState::ArchiverStuck() const {
  const LogGroup* current = GroupOfSequence(*this, logSequence);
  return archiveLogMode && status == Status::Open && current != nullptr &&
         GroupWaitsToBeArchived(*this, current->number);
}

std::string StatusText(Status status) {
  switch (status) {
    case Status::Down:
      return "down";
    case Status::Started:
      return "started";
    case Status::Mounted:
      return "mounted";
    case Status::Open:
      return "open";
  }
  return "down";
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, separator)) {
    parts.push_back(part);
  }
  return parts;
}

}  // namespace standin
