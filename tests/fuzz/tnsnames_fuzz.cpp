// libFuzzer target: the tnsnames.ora reader and the start-up match on
// arbitrary file content, host identity and preselected instance, over the
// native files (drive C: under the current directory) and a fake registry.
//
// Input: the host address, NUL, the computer name, NUL, the text of ComboBox1,
// NUL, then the file's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/main_form.h"
#include "app/run_state.h"
#include "common/text_rules.h"
#include "discovery/tnsnames_keywords.h"
#include "discovery/tnsnames_reader.h"
#include "fuzz/fuzz_support.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fixed_clock.h"
#include "platform/fake/scripted_view.h"
#include "support/line_words_model.h"

namespace {

constexpr char kFile[] = "c/ORA/NETWORK/ADMIN/tnsnames.ora";

std::size_t Count(std::string_view text, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos;
       at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("KELDPREP_DRIVE_ROOT", std::filesystem::current_path().c_str(), 1);
  std::filesystem::create_directories(std::filesystem::path(kFile).parent_path());
  platform::fake::SetRegistryString("\\software\\oracle", "ORACLE_HOME", "C:\\ORA");
  platform::fake::SetRegistryString("\\software\\oracle", "NET80", "");
  platform::fake::SetLocalTime({2003, 3, 31, 9, 5, 7});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string address = fuzz::NextField(input);
  const std::string computer = UpperCaseAZ(fuzz::NextField(input));
  const std::string instance = fuzz::NextField(input);
  fuzz::WriteBytes(kFile, input);
  // The one-pass keyword search finds what one plain search a word finds.
  FUZZ_CHECK(testing_support::SameWords(FindWords(input), testing_support::PlainLineWords(input)));

  std::remove("ou310303.log");
  ResetProgramState();
  platform::fake::ResetView();
  HostAddress = address;
  ComputerName = computer;
  TMF form;
  MF = &form;
  form.ComboBox1.SetText(instance);
  form.Button2.SetEnabled(true);

  FUZZ_CHECK(ReadTnsNames() == 0);
  const auto& entries = form.ComboBox2.Items();
  // An entry starts at a DESCRIPTION line, ends at a SERVICE_NAME or SID
  // line, and has no empty field: at least alias and name, each after ":".
  FUZZ_CHECK(entries.size() <= Count(input, "DESCRIPTION"));
  for (const std::string& entry : entries) {
    FUZZ_CHECK(entry.find("::") == std::string::npos);
    FUZZ_CHECK(Count(entry, ":") >= 2);
  }

  // The plain rule of the match: the last entry that, in capitals, holds ":"
  // and the instance, and the host address or the computer name.
  int expected = -1;
  const auto holds = [](const std::string& text, const std::string& what) {
    return !what.empty() && text.find(what) != std::string::npos;
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string upper = UpperCaseAZ(entries[i]);
    if (holds(upper, ":" + instance) && (holds(upper, address) || holds(upper, computer))) {
      expected = static_cast<int>(i);
    }
  }

  const bool matched = MatchConnectString();
  FUZZ_CHECK(matched == (expected >= 0));
  if (matched && !instance.empty()) {
    FUZZ_CHECK(form.ComboBox2.ItemIndex() == expected);
  }
  FUZZ_CHECK(matched == form.Button2.Enabled());
  if (entries.empty()) {
    FUZZ_CHECK(!matched);
  }
  if (matched && !instance.empty()) {
    FUZZ_CHECK(form.InstanceSid == instance);
    FUZZ_CHECK(form.ComboBox2.ItemIndex() >= 0);
    const std::string chosen = UpperCaseAZ(form.ComboBox2.Text());
    FUZZ_CHECK(chosen.find(":" + instance) != std::string::npos);
    FUZZ_CHECK(ConnectString.find(':') == std::string::npos);
    FUZZ_CHECK(ConnectString.find('.') == std::string::npos);
    FUZZ_CHECK(form.ComboBox2.Text().starts_with(ConnectString));
  }
  if (matched && instance.empty()) {
    FUZZ_CHECK(ConnectString.empty() && form.InstanceSid.empty());
  }
  MF = nullptr;
  return 0;
}
