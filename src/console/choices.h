// --sid and --connect held against what start-up found: the instances of the
// running services (ComboBox1) and the aliases of this computer in
// tnsnames.ora (ComboBox2, alias:host:port:SID). A choice is exact or it is
// refused: names are compared whole and without regard to case, and an alias
// must belong to the instance. Pure: the lists are given.
#pragma once

#include <string>
#include <vector>

struct SettledChoice {
  bool ok = false;
  std::string refusal;  // one line: what does not fit and what was found
  int instance = -1;    // item of the instance list to select; -1: keep start-up's
  int entry = -1;       // item of the alias list to select; -1: keep start-up's
};

// sid / connect: null when not given.
SettledChoice SettleChoices(const std::vector<std::string>& instances,
                            const std::vector<std::string>& entries, const std::string* sid,
                            const std::string* connect);
