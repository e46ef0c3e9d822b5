// How a call reports the server's answer: the error is recorded on the error
// handle, where OCIErrorGet reads it back.
#pragma once

#include <string>

#include "handles.h"

namespace standin::oci {

// Records the server's error on the error handle; OCI_ERROR.
sword Fail(Error* error, const std::string& text);

// Forgets the previous call's error, as every call does first.
void Clear(Error* error);

}  // namespace standin::oci
