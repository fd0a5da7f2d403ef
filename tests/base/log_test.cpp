/*
 * Checks that log lines are collected while a Capture lives, that logging is off again once it is
 * gone, and that a filter stops lines before their arguments are formatted. The sink and the
 * filter are shared by the whole process, so each test has to put them back.
 */
#include "base/log.hpp"

#include <gtest/gtest.h>

TEST(Log, CaptureCollectsTargetsAndRestoresSink) {
    EXPECT_FALSE(base::log::enabled());
    {
        base::log::Capture capture;
        base::log::info("vantrel_store::catalog", "opened {} rows", 3);
        base::log::warn("irisel::gpu", "device lost");
        auto lines = capture.lines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].target, "vantrel_store::catalog");
        EXPECT_EQ(lines[0].message, "opened 3 rows");
        EXPECT_EQ(lines[1].level, base::log::Level::warn);
        EXPECT_TRUE(capture.contains("irisel::gpu", "lost"));
        EXPECT_FALSE(capture.contains("irisel::gpu", "opened"));
    }
    EXPECT_FALSE(base::log::enabled());
}

namespace {
// Counts how often it is formatted.
struct Counted {
    int* count;
};
}  // namespace

// Raises the counter through its pointer on each formatting, so a dropped line that was formatted
// anyway would leave a trace.
template <>
struct fmt::formatter<Counted> : fmt::formatter<int> {
    auto format(const Counted& c, fmt::format_context& ctx) const { return fmt::formatter<int>::format(++*c.count, ctx); }
};

TEST(Log, FilterDropsLinesBeforeTheyAreFormatted) {
    base::log::Capture capture;
    base::log::set_filter([](base::log::Level level, std::string_view target) {
        return level != base::log::Level::trace && target != "quiet";
    });
    int formatted = 0;
    base::log::trace("vantrel", "{}", Counted{&formatted});
    base::log::info("quiet", "{}", Counted{&formatted});
    base::log::info("vantrel", "kept");
    // With the filter cleared, trace lines pass again, so "kept again" is the second of the two
    // lines.
    base::log::set_filter(nullptr);
    base::log::trace("vantrel", "kept again");
    EXPECT_EQ(formatted, 0);
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0].message, "kept");
}
