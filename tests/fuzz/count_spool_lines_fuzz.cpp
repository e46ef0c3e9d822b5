// libFuzzer target: counting the lines of the spool file that equal a text,
// letter case ignored, on arbitrary spool content, over the native files.
//
// Input: the text, NUL, then the spool file's bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/main_form.h"
#include "common/text_rules.h"
#include "fuzz/fuzz_support.h"
#include "scripts/script_runner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string text = fuzz::NextField(input);
  static TMF form;
  MF = &form;
  form.InstanceSid = "ORCL";
  fuzz::WriteBytes("svrORCL.log", input);

  const int count = CountSpoolLines(text);
  FUZZ_CHECK(count >= 0);
  // Every counted line is a line of its own: at most one per line end, and
  // one more for a last line without it.
  std::size_t lineEnds = 0;
  for (char c : input) {
    lineEnds += c == '\n' ? 1 : 0;
  }
  FUZZ_CHECK(static_cast<std::size_t>(count) <= lineEnds + 1);
  if (text.empty()) {
    FUZZ_CHECK(count == 0);
  }
  // Letter case is ignored.
  FUZZ_CHECK(CountSpoolLines(UpperCaseAZ(text)) == count);
  MF = nullptr;
  return 0;
}
