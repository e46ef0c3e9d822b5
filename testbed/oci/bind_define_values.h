// Values crossing between the caller's buffers and the server's text: a bound
// variable read as text, a result row written into the defines.
#pragma once

#include <string>

#include "handles.h"

namespace standin::oci {

// A bound value as text, read the way its external type says.
bool ReadBind(const Bind& bind, std::string& value, std::string& problem);

// Fills the defines with the statement's next row.
sword FetchRow(Statement& statement, Error* error);

}  // namespace standin::oci
