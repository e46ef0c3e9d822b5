// The instance name goes into file names, batch lines and command lines: only
// a name made of the characters a SID may hold is let through.
#pragma once

#include <string>

// Not empty, and only letters, digits, "_", "$" and "#".
bool IsValidSid(const std::string& name);

// True for a valid SID; otherwise a kind-1 journal line says why the name is
// refused, and the caller writes nothing.
bool CheckInstanceName(const std::string& name);
