// The dictionary queries a session may run, answered from the instance's state.
#pragma once

#include <string>

#include "instance.h"
#include "session_access.h"

namespace standin {

// The statement (binds already substituted, normalised): false with the
// server's error (ORA-00942 / ORA-00900 for a statement it does not answer, or
// the instance's state refusing it).
bool AnswerQuery(const InstanceState& state, const std::string& text, ResultSet& result,
                 DatabaseError& error);

}  // namespace standin
