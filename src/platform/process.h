// The running program and the rules of the system's locale.
#pragma once

#include <string>

namespace platform {

// The folder of the running program, without a trailing separator.
std::string ExecutableDirectory();

// Upper case by the rules of the user's locale (not only a to z).
std::string LocaleUpperCase(const std::string& text);

}  // namespace platform
