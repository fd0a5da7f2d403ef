#pragma once
// tavik's entry point: parse, run one subcommand, report; gives the exit status.
#include <ostream>
#include <span>
#include <string>

namespace tavik {

// `args` are the process arguments, the program's name first. With `ends_process` (the program's
// own main) a successful apply exits the process itself, skipping the teardown.
int run(std::span<const std::string> args, std::ostream& out, std::ostream& err, bool ends_process = false);

}  // namespace tavik
