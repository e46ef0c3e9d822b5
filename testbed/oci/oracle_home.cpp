// Where the stand-in client library's Oracle home lies, given its own module's
// file; the platform's half finds that file.
#include <string>

#include "oracle_home.h"

namespace standin::oci {

std::string HomeOfModule(const std::string& modulePath) {
  std::string path = modulePath;
  for (int level = 0; level < 2; ++level) {
    const std::size_t separator = path.find_last_of("\\/");
    if (separator == std::string::npos) {
      return {};
    }
    path.resize(separator);
  }
  return path;
}

}  // namespace standin::oci
