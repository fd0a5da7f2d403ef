#include "cli/subcommands.hpp"

namespace tavik {

// Stands in until the subcommand itself is built.
base::Result<void> run_template(std::ostream&) { return base::fail("the template subcommand is not available yet"); }

}  // namespace tavik
