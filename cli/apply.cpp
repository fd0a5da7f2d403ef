#include "cli/subcommands.hpp"

namespace tavik {

// Stands in until the subcommand itself is built.
base::Result<void> run_apply(Apply, std::ostream&) { return base::fail("the apply subcommand is not available yet"); }

}  // namespace tavik
