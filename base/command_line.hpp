#pragma once
// Process arguments prepared for the command-line parser.
#include <span>
#include <string>
#include <vector>

namespace base {

// The arguments as the parser's vector form takes them: last first, and "--name=" given as
// "--name" followed by an empty value (the parser would take the next argument as the value,
// but an empty value must stay an empty value). Nothing after "--" is touched.
std::vector<std::string> parser_arguments(std::span<const std::string> args);

}  // namespace base
