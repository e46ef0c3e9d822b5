// The error handle: each call's error recorded on it, and OCIErrorGet, which
// gives it back to the caller.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "error_handle.h"
#include "handles.h"

namespace standin::oci {

sword Fail(Error* error, const std::string& text) {
  if (error != nullptr) {
    error->present = true;
    error->text = text;
    error->code = 0;
    if (text.rfind("ORA-", 0) == 0) {
      std::from_chars(text.data() + 4, text.data() + text.size(), error->code);
    }
  }
  return OCI_ERROR;
}

void Clear(Error* error) {
  if (error != nullptr) {
    error->present = false;
    error->code = 0;
    error->text.clear();
  }
}

}  // namespace standin::oci

using namespace standin::oci;

sword OCIErrorGet(void* handle, ub4 recordNumber, text* /*sqlState*/, sb4* errorCode, text* buffer,
                  ub4 bufferSize, ub4 type) {
  Error* error = As<Error>(handle, OCI_HTYPE_ERROR);
  if (error == nullptr || type != OCI_HTYPE_ERROR) {
    return OCI_INVALID_HANDLE;
  }
  if (recordNumber != 1 || !error->present) {
    return OCI_NO_DATA;
  }
  if (errorCode != nullptr) {
    *errorCode = error->code;
  }
  if (buffer != nullptr && bufferSize > 0) {
    // Each message ends in a line feed, as the real client writes it.
    const std::string message = error->text + "\n";
    const std::size_t copied = std::min<std::size_t>(message.size(), bufferSize - 1);
    std::memcpy(buffer, message.data(), copied);
    buffer[copied] = '\0';
  }
  return OCI_SUCCESS;
}
