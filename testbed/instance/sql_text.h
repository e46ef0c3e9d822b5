// SQL text as the stand-in server compares it: one form for every spacing
// and letter case the same statement may be written in.
#pragma once

#include <string>

namespace standin {

// Upper case outside quotes ('literal' and "identifier" keep theirs), blank
// runs made one blank, blanks beside ( ) , = < > ! removed, a final ';' dropped.
std::string NormalizeSql(const std::string& sql);

// The text of a literal written between single quotes ('' stands for ').
std::string UnquoteLiteral(const std::string& inner);

}  // namespace standin
