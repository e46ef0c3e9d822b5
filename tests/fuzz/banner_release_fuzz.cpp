// libFuzzer target: the release text taken from an arbitrary v$version banner.
//
// Input: the banner's bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "procedure/procedure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string banner(reinterpret_cast<const char*>(data), size);
  const std::string release = ReleaseFromBanner(banner);
  FUZZ_CHECK(release.size() <= 9);
  FUZZ_CHECK(release.empty() || release[0] != ' ');
  FUZZ_CHECK(banner.find(release) != std::string::npos);
  const std::size_t at = banner.find("Release");
  if (at != std::string::npos && banner.size() >= at + 8 + 9 && banner[at + 8] != ' ') {
    FUZZ_CHECK(release == banner.substr(at + 8, 9));
  }
  return 0;
}
