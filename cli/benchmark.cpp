#include "cli/subcommands.hpp"

namespace tavik {

// Stands in until the subcommand itself is built.
base::Result<void> run_benchmark(std::ostream&) { return base::fail("the benchmark subcommand is not available yet"); }

}  // namespace tavik
