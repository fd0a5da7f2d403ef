#pragma once
// tavik's entry point: parse, run one subcommand, report; gives the exit status.
#include <ostream>
#include <span>
#include <string>

namespace tavik {

// `args` are the process arguments, the program's name first.
int run(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace tavik
