// What the client library itself reads from a statement's text: whether it
// is a query, and which placeholders it names. The rest is the server's.
#pragma once

#include <string>
#include <vector>

namespace standin::oci {

std::string Upper(std::string text);

// A query begins with SELECT or WITH, after any blanks and opening brackets.
bool IsSelect(const std::string& sql);

// The statement's placeholders, upper case without ':', outside quoted text.
std::vector<std::string> Placeholders(const std::string& sql);

}  // namespace standin::oci
