/*
 * Runs the benchmark at 640 by 480 into a string stream and checks the printed lines: a heading,
 * then the steps in a fixed order, each with a duration.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "cli/subcommands.hpp"

namespace tavik {
namespace benchmark_test {

// The benchmark's steps on a small image; the full-size run is a benchmark, not a test.
TEST(Benchmark, ReducedRunPrintsEveryStepWithItsDuration) {
    std::ostringstream out;
    ASSERT_TRUE(run_benchmark_sized(out, 640, 480));
    std::istringstream lines(out.str());
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    // Must be an ASSERT, since the loop below indexes up to got[8].
    ASSERT_EQ(got.size(), 9u) << out.str();
    EXPECT_EQ(got[0], "Executing pipeline benchmarks");
    const char* names[] = {"ImageManip GPU init", "GPU pipeline init", "Initial render", "Preview render",
                           "Consecutive render", "Exposure set", "Exposure render", "Exposure consecutive render"};
    // The unit follows the number directly: "Initial render: 12.5ms" matches, "12.5 ms" doesn't.
    const std::regex timed(R"(^[^:]+: [0-9]+(\.[0-9]+)?(s|ms|µs|ns)$)");
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_TRUE(got[i + 1].starts_with(std::string(names[i]) + ": ")) << got[i + 1];
        EXPECT_TRUE(std::regex_match(got[i + 1], timed)) << got[i + 1];
    }
}

}  // namespace benchmark_test
}  // namespace tavik
