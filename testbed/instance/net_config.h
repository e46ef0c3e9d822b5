// Oracle Net configuration files (listener.ora) as the Net software reads
// them: a parameter begins in the far left column of a line and goes on over
// the indented lines after it, a line that begins with "#" is a comment,
// keywords are compared without regard to case, and a value is either a word
// or a list of "(KEYWORD = VALUE)" pairs.
#pragma once

#include <string>
#include <vector>

namespace standin {

struct NetNode {
  std::string keyword;  // as written
  std::string value;    // a word value, without quotes ("" for a list)
  std::vector<NetNode> children;
};

// The file's parameters in the order written. A parameter that is not
// "KEYWORD = VALUE" with balanced parentheses is left out, as if absent.
std::vector<NetNode> ParseNetParameters(const std::vector<std::string>& lines);

// Every node under node (at any depth) with that keyword, in file order.
std::vector<const NetNode*> FindNetNodes(const NetNode& node, const std::string& keyword);
// The word value of node's child keyword ("" when there is none).
std::string NetValue(const NetNode& node, const std::string& keyword);

}  // namespace standin
