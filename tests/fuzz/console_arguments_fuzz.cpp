// libFuzzer target: the console program's command line, and the JSON string
// of whatever text it is given.
//
// Input: the arguments, separated by NUL.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/arguments.h"
#include "console/json_text.h"
#include "fuzz/fuzz_support.h"

namespace {

// The JSON string is valid: quoted, no raw control character, every escape
// one JSON knows.
void CheckJson(const std::string& json) {
  FUZZ_CHECK(json.size() >= 2 && json.front() == '"' && json.back() == '"');
  for (std::size_t i = 1; i + 1 < json.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(json[i]);
    FUZZ_CHECK(c >= 0x20);
    FUZZ_CHECK(c != '"');
    if (c == '\\') {
      ++i;
      FUZZ_CHECK(i + 1 < json.size());
      FUZZ_CHECK(std::string_view("\"\\/bfnrtu").find(json[i]) != std::string_view::npos);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> arguments;
  while (!input.empty()) {
    arguments.push_back(fuzz::NextField(input));
  }
  const ParsedArguments parsed = ParseConsoleArguments(arguments);
  if (parsed.ok) {
    const ConsoleArguments& a = parsed.arguments;
    FUZZ_CHECK(parsed.error.empty());
    // A run and a check always name their backup directory; a restore never does.
    const bool needsDirectory = a.mode == ConsoleMode::Run || a.mode == ConsoleMode::Check;
    FUZZ_CHECK(!needsDirectory || a.backupDir.size() >= 2);
    FUZZ_CHECK(a.mode != ConsoleMode::Restore || a.backupDir.empty());
    FUZZ_CHECK(a.releaseKind >= -1 && a.releaseKind <= 2);
    // Nothing on the command line ever becomes a password.
    FUZZ_CHECK(!a.passwordFileGiven || !a.passwordFile.empty());
  } else {
    FUZZ_CHECK(!parsed.error.empty());
    FUZZ_CHECK(parsed.error.find('\n') == std::string::npos);
  }
  for (const std::string& argument : arguments) {
    CheckJson(JsonString(argument));
  }
  return 0;
}
