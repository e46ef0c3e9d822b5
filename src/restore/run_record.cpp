#include "restore/run_record.h"

#include <cstddef>
#include <map>

namespace {

constexpr char kFirstLine[] = "KELDPREP RUN RECORD 1";
constexpr char kLastLine[] = "END OF RUN RECORD";
constexpr char kParameters[] = "[parameters]";
constexpr char kInit[] = "[init]";

// A text as section lines: each line of it behind "|"; a last line without a
// line end is marked "\" so that it comes back without one.
void AppendSection(std::string& out, const char* name, const std::string& text) {
  out += name;
  out += "\n";
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    // Appended piece by piece: a literal joined in front of a temporary
    // string draws a false overlap warning from the Windows compiler.
    const bool last = end == std::string::npos;
    out += last ? '\\' : '|';
    out.append(text, start, last ? std::string::npos : end - start);
    out += '\n';
    if (last) {
      break;
    }
    start = end + 1;
  }
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    std::string line = text.substr(start, end - start);
    // Every CR before the LF belongs to the line end: a record copied in text
    // mode once too often ends its lines with CR CR LF.
    while (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

bool Flag(const std::string& value, bool& flag) {
  if (value != "yes" && value != "no") {
    return false;
  }
  flag = value == "yes";
  return true;
}

}  // namespace

std::string FormatRunRecord(const RunRecord& r) {
  std::string out = std::string(kFirstLine) + "\n";
  const auto line = [&out](const char* key, const std::string& value) {
    out += key;
    out += "=";
    out += value;
    out += "\n";
  };
  line("started", r.started);
  line("instance", r.instance);
  line("connect", r.connect);
  line("release", r.release);
  line("releaseKind", std::to_string(r.releaseKind));
  line("oracleHome", r.oracleHome);
  line("parameterFile", r.parameterFile);
  line("initFile", r.initFile);
  for (const ChangedFile& file : r.changed) {
    line("changed", file.path + "|" + file.backup);
  }
  line("shutDown", r.shutDown ? "yes" : "no");
  line("stage", r.stage);
  line("completed", r.completed ? "yes" : "no");
  if (r.parametersTaken) {
    AppendSection(out, kParameters, r.parameters);
  }
  if (r.initTaken) {
    AppendSection(out, kInit, r.initText);
  }
  out += std::string(kLastLine) + "\n";
  return out;
}

bool ParseRunRecord(const std::string& text, RunRecord& record, std::string& error) {
  const std::vector<std::string> lines = Lines(text);
  if (lines.empty() || lines.front() != kFirstLine) {
    error = "it is not a run record of this program (its first line is not \"" +
            std::string(kFirstLine) + "\")";
    return false;
  }
  if (lines.back() != kLastLine) {
    error = "it is not whole (its last line is not \"" + std::string(kLastLine) + "\")";
    return false;
  }
  RunRecord r;
  std::map<std::string, bool> seen;
  std::string* section = nullptr;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l == kParameters || l == kInit) {
      if (seen[l]) {
        error = "line " + std::to_string(i + 1) + " repeats the section " + l;
        return false;
      }
      seen[l] = true;
      section = l == kParameters ? &r.parameters : &r.initText;
      (l == kParameters ? r.parametersTaken : r.initTaken) = true;
      continue;
    }
    if (section != nullptr && !l.empty() && (l[0] == '|' || l[0] == '\\')) {
      *section += l.substr(1);
      if (l[0] == '|') {
        *section += "\n";
      } else {
        section = nullptr;  // the text's last line, without a line end
      }
      continue;
    }
    const std::size_t equals = l.find('=');
    if (section != nullptr || equals == std::string::npos) {
      error = "line " + std::to_string(i + 1) + " cannot be read: " + l;
      return false;
    }
    const std::string key = l.substr(0, equals);
    const std::string value = l.substr(equals + 1);
    bool ok = true;
    if (key == "changed") {
      const std::size_t bar = value.find('|');
      ok = bar != std::string::npos;
      if (ok) {
        r.changed.push_back({value.substr(0, bar), value.substr(bar + 1)});
      }
    } else {
      if (seen[key]) {
        error = "line " + std::to_string(i + 1) + " repeats " + key;
        return false;
      }
      seen[key] = true;
      if (key == "started") {
        r.started = value;
      } else if (key == "instance") {
        r.instance = value;
      } else if (key == "connect") {
        r.connect = value;
      } else if (key == "release") {
        r.release = value;
      } else if (key == "releaseKind") {
        ok = value.size() == 1 && value[0] >= '0' && value[0] <= '2';
        r.releaseKind = ok ? value[0] - '0' : 0;
      } else if (key == "oracleHome") {
        r.oracleHome = value;
      } else if (key == "parameterFile") {
        r.parameterFile = value;
      } else if (key == "initFile") {
        r.initFile = value;
      } else if (key == "shutDown") {
        ok = Flag(value, r.shutDown);
      } else if (key == "stage") {
        r.stage = value;
      } else if (key == "completed") {
        ok = Flag(value, r.completed);
      } else {
        ok = false;
      }
    }
    if (!ok) {
      error = "line " + std::to_string(i + 1) + " cannot be read: " + l;
      return false;
    }
  }
  for (const char* key : {"instance", "releaseKind", "parameterFile", "completed"}) {
    if (!seen[key]) {
      error = std::string("it names no ") + key;
      return false;
    }
  }
  record = r;
  return true;
}
