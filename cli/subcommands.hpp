#pragma once
// The subcommands of tavik. Each writes its result lines to `out` and returns success or an error.
#include <cstdint>
#include <ostream>

#include "base/error.hpp"
#include "cli/cli.hpp"

namespace tavik {

base::Result<void> run_benchmark(std::ostream& out);
// The same steps on a black image of another size (the benchmark's own is 5000 × 8192).
base::Result<void> run_benchmark_sized(std::ostream& out, std::uint32_t width, std::uint32_t height);
// With `ends_process`, a successful apply ends the process as soon as its lines are out: the
// GPU device, the pools and the photo are left to the system instead of being torn down.
// Warnings (a photo whose file ends early) go to `err`.
base::Result<void> run_apply(Apply apply, std::ostream& out, std::ostream& err, bool ends_process = false);
base::Result<void> run_template(std::ostream& out);

}  // namespace tavik
