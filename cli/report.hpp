#pragma once
// Turns a subcommand's outcome into the error report and the exit status.
#include <ostream>

#include "base/error.hpp"

namespace tavik {

// 0 on success; otherwise writes "Error: ..." with its causes to `err` and gives 1.
int report_error(const base::Result<void>& outcome, std::ostream& err);

}  // namespace tavik
