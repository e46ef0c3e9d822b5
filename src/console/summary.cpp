#include "console/summary.h"

#include "console/json_text.h"

namespace {

const char* ModeName(ConsoleMode mode) {
  switch (mode) {
    case ConsoleMode::Run:
      return "run";
    case ConsoleMode::Check:
      return "check";
    case ConsoleMode::RestartServices:
      return "restart-services";
    case ConsoleMode::Restore:
      return "restore";
    case ConsoleMode::RestoreCheck:
      return "restore-check";
    case ConsoleMode::Help:
      return "help";
  }
  return "";
}

std::string StateJson(const SettingState& state,
                      const std::function<std::string(const std::string&)>& text) {
  if (!state.known) {
    return "null";
  }
  std::string json = "{\"inOrder\":";
  json += state.inOrder ? "true" : "false";
  json += ",\"found\":";
  json += text(state.found);
  json += "}";
  return json;
}

}  // namespace

// Built by appending piece after piece: a literal joined in front of a
// temporary string draws a false overlap warning from the Windows compiler.
std::string SummaryJson(const ConsoleSummary& summary, const ToUtf8& toUtf8) {
  const std::function<std::string(const std::string&)> text = [&toUtf8](const std::string& value) {
    return JsonString(toUtf8(value));
  };
  const auto textOrNull = [&text](const std::string& value) {
    return value.empty() ? std::string("null") : text(value);
  };
  std::string json;
  const auto field = [&json](const char* name, const std::string& value) {
    json += json.empty() ? "{\"" : ",\"";
    json += name;
    json += "\":";
    json += value;
  };
  field("outcome", text(summary.outcome));
  field("exitCode", std::to_string(summary.exitCode));
  field("mode", text(ModeName(summary.mode)));
  field("serverChanged", summary.serverChanged ? "true" : "false");
  field("instanceStatus", text(summary.instanceStatus));
  field("lastError", textOrNull(summary.lastError));
  field("workDir", text(summary.workDir));
  field("release", textOrNull(summary.release));
  field("releaseChoice", textOrNull(summary.releaseChoice));
  field("instance", textOrNull(summary.instance));
  field("connect", textOrNull(summary.connect));
  field("backupDir", textOrNull(summary.backupDir));
  std::string settings = "[";
  if (summary.settingsKnown) {
    for (int i = 0; i < kSettingCount; ++i) {
      const auto index = static_cast<std::size_t>(i);
      const SettingState& before = summary.before[index];
      if (i > 0) {
        settings += ",";
      }
      settings += "{\"name\":";
      settings += text(SettingName(static_cast<Setting>(i)));
      settings += ",\"before\":";
      settings += StateJson(before, text);
      settings += ",\"after\":";
      settings += summary.afterKnown ? StateJson(summary.after[index], text) : std::string("null");
      settings += ",\"action\":";
      settings += before.known ? text(before.action) : std::string("null");
      settings += "}";
    }
  }
  field("settings", settings + "]");
  std::string files = "[";
  for (std::size_t i = 0; i < summary.files.size(); ++i) {
    if (i > 0) {
      files += ",";
    }
    files += text(summary.files[i]);
  }
  field("files", files + "]");
  std::string preconditions = "[";
  for (std::size_t i = 0; i < summary.preconditions.size(); ++i) {
    const Precondition& precondition = summary.preconditions[i];
    preconditions += i > 0 ? ",{\"name\":" : "{\"name\":";
    preconditions += text(precondition.what);
    preconditions += precondition.met ? ",\"met\":true" : ",\"met\":false";
    preconditions += ",\"problem\":";
    preconditions += textOrNull(precondition.problem);
    preconditions += "}";
  }
  field("preconditions", preconditions + "]");
  json += "}";
  return json;
}
