// What the server checks a text parameter file's values against: the type of
// each parameter it knows (Boolean, integer, size, text) and whether it takes
// a list of values.
#pragma once

#include <string>

#include "instance.h"

namespace standin {

// The LRM- line that refuses the setting's values, or "" when they are fine.
std::string RefuseParameterValues(const InstanceState& state, const Parameter& setting);

}  // namespace standin
