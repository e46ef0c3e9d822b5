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
  return "{\"inOrder\":" + std::string(state.inOrder ? "true" : "false") +
         ",\"found\":" + JsonString(state.found) + "}";
}

}  // namespace

std::string SummaryJson(const ConsoleSummary& summary) {
  std::string json = "{\"outcome\":" + JsonString(summary.outcome);
  json += ",\"exitCode\":" + std::to_string(summary.exitCode);
  json += ",\"mode\":" + JsonString(ModeName(summary.mode));
  json += ",\"release\":" + TextOrNull(summary.release);
  json += ",\"releaseChoice\":" + TextOrNull(summary.releaseChoice);
  json += ",\"instance\":" + TextOrNull(summary.instance);
  json += ",\"connect\":" + TextOrNull(summary.connect);
  json += ",\"backupDir\":" + TextOrNull(summary.backupDir);
  json += ",\"settings\":[";
  if (summary.settingsKnown) {
    for (int i = 0; i < kSettingCount; ++i) {
      const auto index = static_cast<std::size_t>(i);
      const SettingState& before = summary.before[index];
      if (i > 0) {
        json += ",";
      }
      json += "{\"name\":" + JsonString(SettingName(static_cast<Setting>(i)));
      json += ",\"before\":" + StateJson(before);
      json += ",\"after\":" +
              (summary.afterKnown ? StateJson(summary.after[index]) : std::string("null"));
      json += ",\"action\":" + (before.known ? JsonString(before.action) : std::string("null"));
      json += "}";
    }
  }
  json += "],\"files\":[";
  for (std::size_t i = 0; i < summary.files.size(); ++i) {
    json += (i > 0 ? "," : "") + JsonString(summary.files[i]);
  }
  return json + "]}";
}
