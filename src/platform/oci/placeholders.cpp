// The placeholders of a statement, found as the client would bind them.
#include <algorithm>
#include <cctype>

#include "common/text_rules.h"
#include "platform/oci/oci_session_impl.h"

namespace platform::oci_client {

std::vector<std::string> Placeholders(const std::string& sql) {
  std::vector<std::string> names;
  char quote = '\0';
  for (std::size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (quote != '\0') {
      if (c == quote) {
        quote = '\0';
      }
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ':' && i + 1 < sql.size() &&
               (std::isalnum(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '_')) {
      std::size_t end = i + 1;
      while (end < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[end])) ||
                                  sql[end] == '_' || sql[end] == '$' || sql[end] == '#')) {
        ++end;
      }
      std::string name = sql.substr(i + 1, end - i - 1);
      const bool seen = std::any_of(names.begin(), names.end(), [&](const std::string& known) {
        return UpperCaseAZ(known) == UpperCaseAZ(name);
      });
      if (!seen) {
        names.push_back(std::move(name));
      }
      i = end - 1;
    }
  }
  return names;
}

}  // namespace platform::oci_client
