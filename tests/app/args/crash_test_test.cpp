/*
 * Runs each kind of crash test and checks how it ends: the error one returns 1, the panic aborts,
 * the native one dies of SIGSEGV. Those that end the process run in a death test's child. They are
 * judged by its signal, its stderr or the log file it leaves.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "app/args/crash_test.hpp"
#include "app/logging/logging.hpp"
#include "app/temp_folder.hpp"
#include "base/log.hpp"

namespace vantrel::args {
namespace {

TEST(CrashTestDeathTest, ErrorIsLoggedBeforeTheReportsAreFlushed) {
    base::log::Capture capture;
    std::size_t lines_at_flush = 0;
    // The callback counts the lines at the moment of the flush: 2 there shows that both were
    // logged before it, which a count after the return couldn't.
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
    // The text is a regular expression matched against the child's stderr, so its parentheses are
    // escaped.
    EXPECT_DEATH(run_crash_test(CrashTest::Panic, {}), "Crash test \\(--crash-test panic\\)");
}

TEST(CrashTestDeathTest, NativeEndsWithASegmentationFault) {
    EXPECT_EXIT(run_crash_test(CrashTest::Native, {}), testing::KilledBySignal(SIGSEGV), "");
}

// The crash test runs before the handover: its lines join the running instance's log.
TEST(CrashTestDeathTest, LinesReachTheLogFileWithoutRotatingIt) {
    app_test::TempFolder config;
    std::filesystem::create_directories(config / "vantrel/logs");
    app_test::write_bytes(config / "vantrel/logs/vantrel.log", "running instance\n");
    // The block runs in the child, so the changed environment and the started logging don't reach
    // other tests, while the file stays for the parent to read.
    EXPECT_EXIT(
        {
            ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
            logging::init();
            run_crash_test(CrashTest::Panic, {});
        },
        testing::KilledBySignal(SIGABRT), "");
    EXPECT_FALSE(std::filesystem::exists(config / "vantrel/logs/vantrel.previous.log"));
    // The old line still first shows that the log was appended to; the panic's line last shows
    // that it was written before the abort.
    const std::string log = app_test::read_bytes(config / "vantrel/logs/vantrel.log");
    EXPECT_TRUE(log.starts_with("running instance\n")) << log;
    EXPECT_NE(log.find("INFO vantrel::logging] Starting VANTReL"), std::string::npos) << log;
    EXPECT_NE(log.find("WARN vantrel::reports] Crash test: Panic\n"), std::string::npos) << log;
    EXPECT_TRUE(log.ends_with("ERROR vantrel::reports] Crash test (--crash-test panic)\n")) << log;
}

}  // namespace
}  // namespace vantrel::args
