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
    case ConsoleMode::Help:
      return "help";
  }
  return "";
}

std::string TextOrNull(const std::string& text) {
  return text.empty() ? "null" : JsonString(text);
}

std::string StateJson(const SettingState& state) {
  if (!state.known) {
    return "null";
  }
  std::string json = "{\"inOrder\":";
  json += state.inOrder ? "true" : "false";
  json += ",\"found\":";
  json += JsonString(state.found);
  json += "}";
  return json;
}

}  // namespace

// Built by appending piece after piece: a literal joined in front of a
// temporary string draws a false overlap warning from the Windows compiler.
std::string SummaryJson(const ConsoleSummary& summary) {
  std::string json;
  const auto field = [&json](const char* name, const std::string& value) {
    json += json.empty() ? "{\"" : ",\"";
    json += name;
    json += "\":";
    json += value;
  };
  field("outcome", JsonString(summary.outcome));
  field("exitCode", std::to_string(summary.exitCode));
  field("mode", JsonString(ModeName(summary.mode)));
  field("release", TextOrNull(summary.release));
  field("releaseChoice", TextOrNull(summary.releaseChoice));
  field("instance", TextOrNull(summary.instance));
  field("connect", TextOrNull(summary.connect));
  field("backupDir", TextOrNull(summary.backupDir));
  std::string settings = "[";
  if (summary.settingsKnown) {
    for (int i = 0; i < kSettingCount; ++i) {
      const auto index = static_cast<std::size_t>(i);
      const SettingState& before = summary.before[index];
      if (i > 0) {
        settings += ",";
      }
      settings += "{\"name\":";
      settings += JsonString(SettingName(static_cast<Setting>(i)));
      settings += ",\"before\":";
      settings += StateJson(before);
      settings += ",\"after\":";
      settings += summary.afterKnown ? StateJson(summary.after[index]) : std::string("null");
      settings += ",\"action\":";
      settings += before.known ? JsonString(before.action) : std::string("null");
      settings += "}";
    }
  }
  field("settings", settings + "]");
  std::string files = "[";
  for (std::size_t i = 0; i < summary.files.size(); ++i) {
    if (i > 0) {
      files += ",";
    }
    files += JsonString(summary.files[i]);
  }
  field("files", files + "]");
  std::string preconditions = "[";
  for (std::size_t i = 0; i < summary.preconditions.size(); ++i) {
    const Precondition& precondition = summary.preconditions[i];
    preconditions += i > 0 ? ",{\"name\":" : "{\"name\":";
    preconditions += JsonString(precondition.what);
    preconditions += precondition.met ? ",\"met\":true" : ",\"met\":false";
    preconditions += ",\"problem\":";
    preconditions += TextOrNull(precondition.problem);
    preconditions += "}";
  }
  field("preconditions", preconditions + "]");
  json += "}";
  return json;
}
