// libFuzzer target: the first line of a password file or of standard input,
// in whatever form its bytes take (a byte order mark or none).
//
// Input: the bytes as they arrive.
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/password_text.h"
#include "fuzz/fuzz_support.h"

namespace {

template <typename Text>
void CheckTail(const Text& text) {
  FUZZ_CHECK(text.empty() || (text.back() != ' ' && text.back() != '\t' && text.back() != '\r'));
  for (auto c : text) {
    FUZZ_CHECK(c != '\n');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const PasswordText password = DecodePasswordLine(bytes);
  if (password.problem.empty()) {
    FUZZ_CHECK(password.unicode ? !password.wide.empty() : !password.ansi.empty());
    FUZZ_CHECK(password.unicode ? password.ansi.empty() : password.wide.empty());
    CheckTail(password.ansi);
    CheckTail(password.wide);
  }
  // Only the first line counts: whatever follows it changes nothing, and a
  // reader that stops at its end has all it needs.
  const std::size_t first = FirstLineLength(bytes);
  if (first != std::string::npos) {
    FUZZ_CHECK(first <= bytes.size());
    const PasswordText prefix = DecodePasswordLine(bytes.substr(0, first));
    FUZZ_CHECK(prefix.problem == password.problem);
    FUZZ_CHECK(prefix.ansi == password.ansi);
    FUZZ_CHECK(prefix.wide == password.wide);
    FUZZ_CHECK(FirstLineLength(bytes.substr(0, first)) == first);
  }
  return 0;
}
