#include "cli/benchmark_text.hpp"

#include <gtest/gtest.h>

namespace tavik {
namespace {

TEST(BenchmarkText, DurationsUseTheLargestWholeUnit) {
    using std::chrono::nanoseconds;
    const std::pair<long long, const char*> cases[] = {
        {0, "0ns"},           {999, "999ns"},      {1'000, "1µs"},          {2'500, "2.5µs"},
        {1'000'001, "1.000001ms"}, {1'500'000'000, "1.5s"}, {61'000'000'000, "61s"}, {-5, "0ns"},
        {1'000'000'010, "1.00000001s"},
    };
    for (const auto& [ns, text] : cases) EXPECT_EQ(duration_text(nanoseconds(ns)), text) << ns;
}

TEST(BenchmarkText, PreviewFitsAThousandPixelsAndNeverEnlarges) {
    EXPECT_EQ(preview_size(5000, 8192), (std::pair<std::uint32_t, std::uint32_t>{610, 1000}));
    EXPECT_EQ(preview_size(800, 600), (std::pair<std::uint32_t, std::uint32_t>{800, 600}));
    EXPECT_EQ(preview_size(0, 0), (std::pair<std::uint32_t, std::uint32_t>{1, 1}));
    EXPECT_EQ(preview_size(100000, 1), (std::pair<std::uint32_t, std::uint32_t>{1000, 1}));
}

TEST(BenchmarkText, ParametersPrintTheirFieldsInOrder) {
    EXPECT_EQ(fmt::format("{}", BasicOpsParameters{0.2f, 0, 1, 1, 1}),
              "BasicOpsParameters { exposure: 0.2, brightness: 0, contrast: 1, saturation: 1, gamma: 1 }");
}

}  // namespace
}  // namespace tavik
