// The archive destinations as the server reads them: which folders (or, on
// 8.0, which name prefixes) the parameters name, the checks 8.1 and later make
// when the instance starts or ALTER SYSTEM sets one, and the archive files'
// names.
#include <algorithm>

#include "archiving.h"
#include "host_path.h"
#include "instance_internal.h"

namespace standin {

namespace {

const int kMostNumbered = 10;

std::string ValueOf(const std::vector<Parameter>& parameters, const std::string& name) {
  for (const Parameter& parameter : parameters) {
    if (parameter.name == name) {
      return Trim(Join(parameter.values, ","));
    }
  }
  return "";
}

bool StartsWithNoCase(const std::string& text, const std::string& start) {
  return text.size() >= start.size() && EqualNoCase(text.substr(0, start.size()), start);
}

// A numbered destination's value: LOCATION=path or SERVICE=name, then its
// attributes. false when it is neither; location empty for a service.
bool ParseNumbered(const std::string& value, std::string& location) {
  location.clear();
  if (StartsWithNoCase(value, "SERVICE=")) {
    return value.size() > 8;
  }
  if (!StartsWithNoCase(value, "LOCATION=")) {
    return false;
  }
  // The path ends at the first blank outside double quotes; the quotes go.
  bool quoted = false;
  for (size_t i = 9; i < value.size(); ++i) {
    char c = value[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ' ' && !quoted) {
      break;
    } else {
      location += c;
    }
  }
  return !location.empty();
}

std::string NumberedName(int n) {
  return "log_archive_dest_" + std::to_string(n);
}

std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) {
    path.pop_back();
  }
  return path;
}

// The lines the Windows server prints for a local destination whose folder
// it cannot reach.
std::vector<std::string> Untranslatable(const std::string& parameter, const std::string& folder) {
  std::string os = DirectoryExists(WindowsDirectory(WithoutTrailingSeparators(folder)))
                       ? "O/S-Error: (OS 2) The system cannot find the file specified."
                       : "O/S-Error: (OS 3) The system cannot find the path specified.";
  if (FileExists(folder)) {
    os = "O/S-Error: (OS 267) The directory name is invalid.";
  }
  return {"ORA-16032: parameter " + Upper(parameter) + " destination string cannot be translated",
          "ORA-09291: sksachk: invalid device specified for archive destination",
          "OSD-04018: Unable to access the specified directory or device.", os};
}

std::string PaddedNumber(std::int64_t number, size_t width) {
  std::string digits = std::to_string(number);
  if (digits.size() < width) {
    digits.insert(0, width - digits.size(), '0');
  }
  return digits;
}

// LOG_ARCHIVE_FORMAT with its variables filled in (one thread here).
std::string FormattedName(const std::string& format, std::int64_t sequence) {
  std::string name;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      name += format[i];
      continue;
    }
    char variable = format[++i];
    switch (variable) {
      case 's':
        name += std::to_string(sequence);
        break;
      case 'S':
        name += PaddedNumber(sequence, 5);
        break;
      case 't':
        name += "1";
        break;
      case 'T':
        name += PaddedNumber(1, 3);
        break;
      case '%':
        name += '%';
        break;
      default:
        name += '%';
        name += variable;
        break;
    }
  }
  return name;
}

}  // namespace

std::vector<ArchiveTarget> LocalArchiveTargets(const InstanceState& state,
                                               const std::vector<Parameter>& parameters) {
  std::vector<ArchiveTarget> targets;
  bool old = state.Generation() < 81;
  if (!old) {
    for (int n = 1; n <= kMostNumbered; ++n) {
      std::string location;
      if (ParseNumbered(ValueOf(parameters, NumberedName(n)), location) && !location.empty()) {
        targets.push_back({Upper(NumberedName(n)), location, false});
      }
    }
  }
  if (targets.empty()) {
    for (const char* name : {"log_archive_dest", "log_archive_duplex_dest"}) {
      std::string value = ValueOf(parameters, name);
      if (!value.empty()) {
        targets.push_back({Upper(name), value, old});
      }
    }
  }
  if (targets.empty()) {
    targets.push_back({"LOG_ARCHIVE_DEST", HomeOfStateFile(state.oracleHome) + "\\RDBMS", false});
  }
  return targets;
}

std::vector<std::string> DestinationRefusal(const InstanceState& state,
                                            const std::vector<Parameter>& parameters,
                                            bool checkFolders) {
  if (state.Generation() < 81) {
    return {};
  }
  for (const char* name : {"log_archive_dest", "log_archive_duplex_dest"}) {
    std::string value = ValueOf(parameters, name);
    if (checkFolders && !value.empty() && !DirectoryExists(WithoutTrailingSeparators(value))) {
      return Untranslatable(name, value);
    }
  }
  for (int n = 1; n <= kMostNumbered; ++n) {
    std::string value = ValueOf(parameters, NumberedName(n));
    if (value.empty()) {
      continue;
    }
    std::string location;
    if (!ParseNumbered(value, location)) {
      return {"ORA-16024: parameter " + Upper(NumberedName(n)) + " cannot be parsed"};
    }
    if (checkFolders && !location.empty() &&
        !DirectoryExists(WithoutTrailingSeparators(location))) {
      return Untranslatable(NumberedName(n), location);
    }
  }
  return {};
}

std::string ArchiveFilePath(const InstanceState& state, const ArchiveTarget& target,
                            std::int64_t sequence) {
  std::string format = state.ParameterValue("log_archive_format");
  std::string name = FormattedName(format.empty() ? "ARC%S.%T" : format, sequence);
  if (target.prefix) {
    return target.text + name;
  }
  bool separated =
      !target.text.empty() && (target.text.back() == '\\' || target.text.back() == '/');
  return target.text + (separated ? "" : "\\") + name;
}

bool TargetWritable(const ArchiveTarget& target) {
  if (target.prefix) {
    return DirectoryExists(WindowsDirectory(target.text));
  }
  return DirectoryExists(WithoutTrailingSeparators(target.text));
}

}  // namespace standin
