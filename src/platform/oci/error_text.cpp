// The text of a failed client call: the client's own message when it has one.
#include <algorithm>
#include <cctype>

#include "platform/oci/oci_session_impl.h"

namespace platform::oci_client {

using namespace oci;

std::string ErrorText(const Functions& f, OCIError* error, sword status, const char* call) {
  if (status == OCI_INVALID_HANDLE) {
    return std::string("Oracle client: invalid handle in ") + call;
  }
  if (error != nullptr) {
    std::string buffer(OCI_ERROR_MAXMSG_SIZE * 4, '\0');
    sb4 code = 0;
    if (f.ErrorGet(error, 1, nullptr, &code, reinterpret_cast<text*>(buffer.data()),
                   static_cast<ub4>(buffer.size()), OCI_HTYPE_ERROR) == OCI_SUCCESS) {
      buffer.resize(std::min(buffer.find('\0'), buffer.size()));
      while (!buffer.empty() && std::isspace(static_cast<unsigned char>(buffer.back()))) {
        buffer.pop_back();
      }
      if (!buffer.empty()) {
        return buffer;
      }
    }
  }
  return std::string("Oracle client: ") + call + " failed with status " + std::to_string(status);
}

}  // namespace platform::oci_client
