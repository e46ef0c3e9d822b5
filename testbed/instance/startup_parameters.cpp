// The parameters an instance starts with, read as the server reads them
// (server parameter file first in 9.2, else the text file, IFILE and SPFILE=
// followed), and parameter files written in the stand-in's own text form.
#include <algorithm>
#include <cctype>

#include "host_path.h"
#include "instance.h"
#include "instance_internal.h"
#include "parameter_text.h"
#include "parameter_values.h"

namespace standin {

namespace {

const char kSpfileHeader[] = "#STANDIN SERVER PARAMETER FILE";
const char kBadParameters[] = "ORA-01078: failure in processing system parameters";
// IFILE levels below the file the startup reads (Oracle8i / Oracle9i Reference,
// IFILE: "up to three levels of nesting").
const int kIfileLevels = 3;

bool IsPlainNumber(const std::string& value) {
  return !value.empty() &&
         std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::string Quoted(const std::string& value) {
  if (IsPlainNumber(value) || EqualNoCase(value, "TRUE") || EqualNoCase(value, "FALSE")) {
    return value;
  }
  return "'" + value + "'";
}

}  // namespace

bool ReadSpfileInto(const InstanceState& state, const std::string& path,
                    std::vector<Parameter>& parameters, std::vector<std::string>& errors) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines)) {
    errors = {kBadParameters, "ORA-01565: error in identifying file '" + path + "'",
              "ORA-27041: unable to open file"};
    return false;
  }
  if (lines.empty() || lines.front() != kSpfileHeader) {
    errors = {kBadParameters, "ORA-01565: error in identifying file '" + path + "'",
              "ORA-27046: file size is not a multiple of logical block size"};
    return false;
  }
  for (size_t i = 1; i < lines.size(); ++i) {
    Parameter parameter;
    if (!ParseParameterLine(lines[i], state.sid, parameter)) {
      continue;
    }
    if (!KnownParameterName(state, parameter.name)) {
      errors = {kBadParameters, "LRM-00101: unknown parameter name '" + parameter.name + "'"};
      return false;
    }
    SetParameter(parameters, parameter);
  }
  return true;
}

bool ReadTextParameterFile(const InstanceState& state, const std::string& path, int depth,
                           std::vector<Parameter>& parameters, std::string& spfileUsed,
                           std::vector<std::string>& errors) {
  std::vector<std::string> lines;
  if (depth > kIfileLevels || !ReadLines(path, lines)) {
    // Nested deeper than the server goes, an IFILE is not opened at all.
    errors = {kBadParameters, "LRM-00109: could not open parameter file '" + path + "'"};
    return false;
  }
  std::vector<Parameter> settings;
  std::string syntaxError;
  const bool wellFormed =
      ReadParameterText(lines, BackslashReadingOf(state), settings, syntaxError);
  // The settings before a line the syntax refuses are taken first.
  for (Parameter& setting : settings) {
    size_t dot = setting.name.find('.');
    if (dot != std::string::npos) {
      std::string owner = setting.name.substr(0, dot);
      if (owner != "*" && !EqualNoCase(owner, state.sid)) {
        continue;
      }
      setting.name = setting.name.substr(dot + 1);
    }
    setting.values.erase(std::remove(setting.values.begin(), setting.values.end(), ""),
                         setting.values.end());
    if (!KnownParameterName(state, setting.name)) {
      errors = {kBadParameters, "LRM-00101: unknown parameter name '" + setting.name + "'"};
      return false;
    }
    std::string refusal = RefuseParameterValues(state, setting);
    if (!refusal.empty()) {
      errors = {kBadParameters, refusal};
      return false;
    }
    if (setting.name == "ifile") {
      for (const std::string& file : setting.values) {
        if (!ReadTextParameterFile(state, file, depth + 1, parameters, spfileUsed, errors)) {
          return false;
        }
      }
    } else if (setting.name == "spfile") {
      if (setting.values.empty() ||
          !ReadSpfileInto(state, setting.values.front(), parameters, errors)) {
        return false;
      }
      spfileUsed = setting.values.front();
      SetParameter(parameters, setting);
    } else {
      SetParameter(parameters, setting);
    }
  }
  if (!wellFormed) {
    errors = {kBadParameters, syntaxError};
    return false;
  }
  return true;
}

std::vector<std::string> FormatParameterFile(const std::vector<Parameter>& parameters,
                                             bool serverForm) {
  std::vector<Parameter> sorted = parameters;
  std::sort(sorted.begin(), sorted.end(),
            [](const Parameter& a, const Parameter& b) { return a.name < b.name; });
  std::vector<std::string> lines;
  if (serverForm) {
    lines.push_back(kSpfileHeader);
  }
  for (const Parameter& parameter : sorted) {
    if (parameter.name == "spfile" || parameter.name == "ifile") {
      continue;
    }
    std::vector<std::string> quoted;
    for (const std::string& value : parameter.values) {
      quoted.push_back(Quoted(value));
    }
    lines.push_back("*." + parameter.name + "=" + Join(quoted, ","));
  }
  return lines;
}

std::string DefaultSpfilePath(const InstanceState& state) {
  return HomeOfStateFile(state.oracleHome) + "\\DATABASE\\spfile" + state.sid + ".ora";
}

namespace {

// 8.1 and later: the old single destination and the numbered ones exclude
// each other.
bool DestinationsAgree(const InstanceState& state, const std::vector<Parameter>& parameters,
                       std::vector<std::string>& errors) {
  if (state.Generation() < 81) {
    return true;
  }
  auto set = [&parameters](const std::string& name) {
    for (const Parameter& parameter : parameters) {
      if (parameter.name == name && !parameter.values.empty()) {
        return true;
      }
    }
    return false;
  };
  if (!set("log_archive_dest") && !set("log_archive_duplex_dest")) {
    return true;
  }
  for (int n = 1; n <= 10; ++n) {
    if (set("log_archive_dest_" + std::to_string(n))) {
      errors = {kBadParameters, "ORA-16019: cannot use LOG_ARCHIVE_DEST_" + std::to_string(n) +
                                    " with LOG_ARCHIVE_DEST or LOG_ARCHIVE_DUPLEX_DEST"};
      return false;
    }
  }
  return true;
}

}  // namespace

bool ReadStartupParameters(const InstanceState& state, std::vector<Parameter>& parameters,
                           std::string& spfileUsed, std::vector<std::string>& errors) {
  parameters.clear();
  spfileUsed.clear();
  std::string database = HomeOfStateFile(state.oracleHome) + "\\DATABASE\\";
  if (state.Generation() >= 92) {
    for (const std::string& name : {"spfile" + state.sid + ".ora", std::string("spfile.ora")}) {
      if (FileExists(database + name)) {
        if (!ReadSpfileInto(state, database + name, parameters, errors)) {
          return false;
        }
        spfileUsed = database + name;
        return DestinationsAgree(state, parameters, errors);
      }
    }
  }
  return ReadTextParameterFile(state, database + "init" + state.sid + ".ora", 0, parameters,
                               spfileUsed, errors) &&
         DestinationsAgree(state, parameters, errors);
}

}  // namespace standin
