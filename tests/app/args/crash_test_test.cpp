#include <gtest/gtest.h>

#include <csignal>

#include "app/args/crash_test.hpp"
#include "base/log.hpp"

namespace vantrel::args {
namespace {

TEST(CrashTestDeathTest, ErrorIsLoggedBeforeTheReportsAreFlushed) {
    base::log::Capture capture;
    std::size_t lines_at_flush = 0;
    EXPECT_EQ(run_crash_test(CrashTest::Error, [&] { lines_at_flush = capture.lines().size(); }), 1);
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines_at_flush, 2u);
    EXPECT_EQ(lines[0].level, base::log::Level::warn);
    EXPECT_EQ(lines[0].target, "vantrel::reports");
    EXPECT_EQ(lines[0].message, "Crash test: Error");
    EXPECT_EQ(lines[1].level, base::log::Level::error);
    EXPECT_EQ(lines[1].target, "vantrel::reports");
    EXPECT_EQ(lines[1].message, "Crash test (--crash-test error)");
}

TEST(CrashTestDeathTest, PanicStopsLikeABrokenInvariant) {
    EXPECT_DEATH(run_crash_test(CrashTest::Panic, {}), "Crash test \\(--crash-test panic\\)");
}

TEST(CrashTestDeathTest, NativeEndsWithASegmentationFault) {
    EXPECT_EXIT(run_crash_test(CrashTest::Native, {}), testing::KilledBySignal(SIGSEGV), "");
}

}  // namespace
}  // namespace vantrel::args
