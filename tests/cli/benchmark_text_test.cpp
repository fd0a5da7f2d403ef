/*
 * Checks the size chosen for the benchmark's preview and the text printed for its parameters.
 */
#include "cli/benchmark_text.hpp"

#include <gtest/gtest.h>

namespace tavik {
namespace benchmark_text_test {

TEST(BenchmarkText, PreviewFitsAThousandPixelsAndNeverEnlarges) {
    // The longer side, 8192, shrinks to 1000, and 5000 * 1000 / 8192 = 610.35 becomes 610.
    EXPECT_EQ(preview_size(5000, 8192), (std::pair<std::uint32_t, std::uint32_t>{610, 1000}));
    EXPECT_EQ(preview_size(800, 600), (std::pair<std::uint32_t, std::uint32_t>{800, 600}));
    // No side drops below 1, whether it starts at 0 or, as in the next case, shrinks from 1 to
    // 0.01.
    EXPECT_EQ(preview_size(0, 0), (std::pair<std::uint32_t, std::uint32_t>{1, 1}));
    EXPECT_EQ(preview_size(100000, 1), (std::pair<std::uint32_t, std::uint32_t>{1000, 1}));
}

TEST(BenchmarkText, ParametersPrintTheirFieldsInOrder) {
    EXPECT_EQ(fmt::format("{}", BasicOpsParameters{0.2f, 0, 1, 1, 1}),
              "BasicOpsParameters { exposure: 0.2, brightness: 0, contrast: 1, saturation: 1, gamma: 1 }");
}

}  // namespace benchmark_text_test
}  // namespace tavik
