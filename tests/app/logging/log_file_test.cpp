#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

#include "app/logging/dispatcher.hpp"
#include "app/logging/log_file.hpp"
#include "app/logging/logging.hpp"
#include "app/temp_folder.hpp"
#include "base/log.hpp"

namespace vantrel::logging {
namespace {

using app_test::read_bytes;
using app_test::TempFolder;
using app_test::write_bytes;
using base::log::Level;
using namespace std::chrono;

// 2025-03-14T09:26:53.589Z, one millisecond later at every reading.
struct StepClock {
    Time next = Time(seconds(1741944413) + milliseconds(589));
    Time operator()() {
        const Time now = next;
        next += milliseconds(1);
        return now;
    }
};

// A process's log as the tests drive it: standard error collected, the file attached later.
struct ProcessUnderTest {
    std::string terminal;
    Dispatcher log{[this](std::string_view text) { terminal += text; }, StepClock{}};

    void info(std::string target, std::string message) { log.write({Level::info, std::move(target), std::move(message)}); }
};

std::string current(const TempFolder& config) { return read_bytes(config / "logs/vantrel.log"); }
std::string previous(const TempFolder& config) { return read_bytes(config / "logs/vantrel.previous.log"); }

TEST(LogFile, LinesBeforeTheFileAreHeldThenWrittenInOrder) {
    TempFolder config;
    ProcessUnderTest process;
    process.info("vantrel::logging", "first");
    process.log.write({Level::debug, "other::facility", "dropped everywhere"});
    process.info("vantrel::args", "second");
    EXPECT_FALSE(std::filesystem::exists(config / "logs"));

    OpenedLog opened = open_log(config.path(), true);
    EXPECT_TRUE(opened.fd.valid());
    EXPECT_EQ(opened.warning, "");
    process.log.attach_file(std::move(opened.fd));
    process.info("vantrel::gpu", "third");

    EXPECT_EQ(current(config), "[2025-03-14T09:26:53.589Z INFO vantrel::logging] first\n"
                               "[2025-03-14T09:26:53.590Z INFO vantrel::args] second\n"
                               "[2025-03-14T09:26:53.591Z INFO vantrel::gpu] third\n");
    EXPECT_EQ(process.terminal, "[2025-03-14T09:26:53.589Z \x1b[37mINFO\x1b[0m vantrel::logging] first\n"
                                "[2025-03-14T09:26:53.590Z \x1b[37mINFO\x1b[0m vantrel::args] second\n"
                                "[2025-03-14T09:26:53.591Z \x1b[37mINFO\x1b[0m vantrel::gpu] third\n");
}

TEST(LogFile, TwoStartsInARowKeepThePreviousRun) {
    TempFolder config;
    {
        ProcessUnderTest first;
        first.log.attach_file(open_log(config.path(), true).fd);
        first.info("vantrel::logging", "first run");
    }
    ProcessUnderTest second;
    second.info("vantrel::logging", "second run");
    second.log.attach_file(open_log(config.path(), true).fd);
    EXPECT_EQ(previous(config), "[2025-03-14T09:26:53.589Z INFO vantrel::logging] first run\n");
    EXPECT_EQ(current(config), "[2025-03-14T09:26:53.589Z INFO vantrel::logging] second run\n");
}

// Starts that hand over append to the running instance's file; nothing is renamed under it.
TEST(LogFile, TwoHandoversAppendToTheRunningInstancesFile) {
    TempFolder config;
    std::filesystem::create_directories(config / "logs");
    write_bytes(config / "logs/vantrel.log", "older run\n");
    ProcessUnderTest primary;
    primary.info("vantrel::logging", "primary starts");
    primary.log.attach_file(open_log(config.path(), true).fd);

    for (const char* name : {"second", "third"}) {
        ProcessUnderTest secondary;
        secondary.info("vantrel::args", fmt::format("{} start", name));
        secondary.info("vantrel::single_instance", "Handed over to the running VANTReL");
        OpenedLog opened = open_log(config.path(), false);
        EXPECT_EQ(opened.warning, "");
        secondary.log.attach_file(std::move(opened.fd));
        primary.info("vantrel::editor", fmt::format("primary after the {} start", name));
    }

    EXPECT_EQ(previous(config), "older run\n");
    EXPECT_EQ(current(config), "[2025-03-14T09:26:53.589Z INFO vantrel::logging] primary starts\n"
                               "[2025-03-14T09:26:53.589Z INFO vantrel::args] second start\n"
                               "[2025-03-14T09:26:53.590Z INFO vantrel::single_instance] Handed over to the running VANTReL\n"
                               "[2025-03-14T09:26:53.590Z INFO vantrel::editor] primary after the second start\n"
                               "[2025-03-14T09:26:53.589Z INFO vantrel::args] third start\n"
                               "[2025-03-14T09:26:53.590Z INFO vantrel::single_instance] Handed over to the running VANTReL\n"
                               "[2025-03-14T09:26:53.591Z INFO vantrel::editor] primary after the third start\n");

    // The next primary start moves the whole shared run aside.
    const std::string shared_run = current(config);
    ProcessUnderTest next;
    next.log.attach_file(open_log(config.path(), true).fd);
    next.info("vantrel::logging", "next run");
    EXPECT_EQ(previous(config), shared_run);
    EXPECT_EQ(current(config), "[2025-03-14T09:26:53.589Z INFO vantrel::logging] next run\n");
}

TEST(LogFile, WithoutFileOutputLinesReachStandardErrorOnly) {
    // No configuration folder: nothing to say.
    OpenedLog none = open_log(std::nullopt, true);
    EXPECT_FALSE(none.fd.valid());
    EXPECT_EQ(none.warning, "");

    // "logs" cannot be made: nothing to say either.
    TempFolder config;
    write_bytes(config / "logs", "a file");
    OpenedLog blocked = open_log(config.path(), true);
    EXPECT_FALSE(blocked.fd.valid());
    EXPECT_EQ(blocked.warning, "");

    // The log file cannot be opened: the warning names it and the cause.
    TempFolder other;
    std::filesystem::create_directories(other / "logs/vantrel.log");
    OpenedLog failed = open_log(other.path(), false);
    EXPECT_FALSE(failed.fd.valid());
    EXPECT_EQ(failed.warning,
              fmt::format("No log file ({}): Is a directory (os error 21)", (other / "logs/vantrel.log").string()));

    ProcessUnderTest process;
    process.info("vantrel::logging", "held");
    process.log.attach_file(std::move(failed.fd));
    process.info("vantrel::logging", "later");
    EXPECT_NE(process.terminal.find("later"), std::string::npos);
}

TEST(LogFile, FilesTakeTheUmask) {
    TempFolder config;
    const mode_t old = ::umask(027);
    OpenedLog opened = open_log(config.path(), true);
    ::umask(old);
    ASSERT_TRUE(opened.fd.valid());
    struct stat info {};
    ASSERT_EQ(::stat((config / "logs/vantrel.log").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    ASSERT_EQ(::stat((config / "logs").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0750u);
}

// The process-wide set-up, run in a child process each (it may be installed only once).
class ProcessLog : public testing::Test {
protected:
    TempFolder config;

    // Runs `body` in a child with this folder as the configuration folder's parent.
    template <class Body>
    void in_child(Body body) {
        const std::string home = config.path().string();
        EXPECT_EXIT(
            {
                ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
                body();
                std::exit(0);
            },
            testing::ExitedWithCode(0), "");
    }
};

TEST_F(ProcessLog, PrimaryRotatesAndWritesTheFirstLine) {
    std::filesystem::create_directories(config / "vantrel/logs");
    write_bytes(config / "vantrel/logs/vantrel.log", "last run\n");
    in_child([] {
        start();
        base::log::info("vantrel::args", "Opening {} (from the command line)", "a.jpg");
        become_primary();
        base::log::debug("vantrel::gpu", "Looking for a GPU");
    });
    EXPECT_EQ(read_bytes(config / "vantrel/logs/vantrel.previous.log"), "last run\n");
    const std::string log = read_bytes(config / "vantrel/logs/vantrel.log");
    EXPECT_THAT(log, testing::MatchesRegex("\\[[-0-9T:]+\\.[0-9]{3}Z INFO vantrel::logging\\] Starting VANTReL 1\\.1\\.1 "
                                           "\\([a-z]+ build of [-0-9]+ [0-9:]+ UTC, linux x86_64; features: none\\)\n"
                                           "\\[[-0-9T:.]+Z INFO vantrel::args\\] Opening a\\.jpg \\(from the command line\\)\n"
                                           "\\[[-0-9T:.]+Z DEBUG vantrel::gpu\\] Looking for a GPU\n"));
}

TEST_F(ProcessLog, SecondaryAppendsWithoutRotating) {
    std::filesystem::create_directories(config / "vantrel/logs");
    write_bytes(config / "vantrel/logs/vantrel.log", "running instance\n");
    write_bytes(config / "vantrel/logs/vantrel.previous.log", "run before\n");
    in_child([] {
        start();
        base::log::info("vantrel::single_instance", "Handed over to the running VANTReL");
        append_as_secondary();
    });
    EXPECT_EQ(read_bytes(config / "vantrel/logs/vantrel.previous.log"), "run before\n");
    const std::string log = read_bytes(config / "vantrel/logs/vantrel.log");
    EXPECT_TRUE(log.starts_with("running instance\n[")) << log;
    EXPECT_NE(log.find("Starting VANTReL"), std::string::npos);
    EXPECT_TRUE(log.ends_with("INFO vantrel::single_instance] Handed over to the running VANTReL\n")) << log;
}

TEST_F(ProcessLog, UnopenableFileIsReportedAfterTheHeldLines) {
    // A folder in the file's place (a primary would move it aside).
    std::filesystem::create_directories(config / "vantrel/logs/vantrel.log");
    EXPECT_EXIT(
        {
            ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
            start();
            append_as_secondary();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "Starting VANTReL(.|\n)*\x1b\\[33mWARN\x1b\\[0m vantrel::logging\\] No log file \\(.*vantrel.log\\): Is a directory");
}

TEST_F(ProcessLog, SecondInstallIsABrokenInvariant) {
    EXPECT_DEATH(
        {
            start();
            start();
        },
        "installed twice");
}

}  // namespace
}  // namespace vantrel::logging
