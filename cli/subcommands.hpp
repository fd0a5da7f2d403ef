#pragma once
// The subcommands of tavik. Each writes its result lines to `out` and returns success or an error.
#include <ostream>

#include "base/error.hpp"
#include "cli/cli.hpp"

namespace tavik {

base::Result<void> run_benchmark(std::ostream& out);
base::Result<void> run_apply(Apply apply, std::ostream& out);
base::Result<void> run_template(std::ostream& out);

}  // namespace tavik
