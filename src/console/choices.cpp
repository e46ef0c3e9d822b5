#include "console/choices.h"

namespace {

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    x = x >= 'a' && x <= 'z' ? static_cast<char>(x - 'a' + 'A') : x;
    y = y >= 'a' && y <= 'z' ? static_cast<char>(y - 'a' + 'A') : y;
    if (x != y) {
      return false;
    }
  }
  return true;
}

// The alias of an entry: the text before its first ":".
std::string AliasOf(const std::string& entry) {
  return entry.substr(0, entry.find(':'));
}

// The SID field: what is left after three times removing everything up to
// and including the first ":", as the window's selection reads it.
std::string SidOf(const std::string& entry) {
  std::string rest = entry;
  for (int i = 0; i < 3; ++i) {
    const std::size_t colon = rest.find(':');
    if (colon != std::string::npos) {
      rest.erase(0, colon + 1);
    }
  }
  return rest;
}

// The last item that names the text (the window's lists: the last match wins).
template <typename Name>
int LastNaming(const std::vector<std::string>& items, const std::string& text, Name name) {
  int found = -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (SameName(name(items[i]), text)) {
      found = static_cast<int>(i);
    }
  }
  return found;
}

std::string Listed(const std::vector<std::string>& names) {
  if (names.empty()) {
    return "none";
  }
  std::string text;
  for (const std::string& name : names) {
    text += (text.empty() ? "" : ", ") + name;
  }
  return text;
}

std::string FoundInstances(const std::vector<std::string>& instances) {
  return "instances found: " + Listed(instances);
}

std::string FoundAliases(const std::vector<std::string>& entries) {
  std::vector<std::string> aliases;
  for (const std::string& entry : entries) {
    aliases.push_back(AliasOf(entry) + " (instance " + SidOf(entry) + ")");
  }
  return "aliases of this computer found: " + Listed(aliases);
}

SettledChoice Refuse(const std::string& why) {
  SettledChoice refused;
  refused.refusal = why;
  return refused;
}

}  // namespace

SettledChoice SettleChoices(const std::vector<std::string>& instances,
                            const std::vector<std::string>& entries, const std::string* sid,
                            const std::string* connect) {
  SettledChoice settled;
  settled.ok = true;
  if (sid == nullptr && connect == nullptr) {
    return settled;
  }
  if (sid != nullptr) {
    settled.instance = LastNaming(instances, *sid, [](const std::string& item) { return item; });
    if (settled.instance < 0) {
      return Refuse("--sid " + *sid + " is none of the instances start-up found running; " +
                    FoundInstances(instances));
    }
  }
  if (connect != nullptr) {
    settled.entry = LastNaming(entries, *connect, AliasOf);
    if (settled.entry < 0) {
      return Refuse("--connect " + *connect +
                    " is none of the tnsnames.ora aliases of this computer; " +
                    FoundAliases(entries));
    }
    const std::string aliasSid = SidOf(entries[static_cast<std::size_t>(settled.entry)]);
    if (sid == nullptr) {
      settled.instance =
          LastNaming(instances, aliasSid, [](const std::string& item) { return item; });
      if (settled.instance < 0) {
        return Refuse("--connect " + *connect + " is an alias of instance " + aliasSid +
                      ", which start-up did not find running; " + FoundInstances(instances));
      }
    } else if (!SameName(aliasSid, instances[static_cast<std::size_t>(settled.instance)])) {
      return Refuse("--connect " + *connect + " is an alias of instance " + aliasSid +
                    ", not of --sid " + *sid + "; " + FoundAliases(entries));
    }
    return settled;
  }
  // --sid alone: the alias is the one that names the instance.
  settled.entry = LastNaming(entries, instances[static_cast<std::size_t>(settled.instance)], SidOf);
  if (settled.entry < 0) {
    return Refuse("no tnsnames.ora alias of this computer names instance " + *sid + "; " +
                  FoundAliases(entries));
  }
  return settled;
}
