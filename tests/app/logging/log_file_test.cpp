/*
 * Checks which lines end up in the log file and on standard error, first through a Dispatcher
 * built by hand, then through the process-wide set-up run in child processes. Lines go to the
 * Dispatcher from the start and are held for the file until a descriptor from open_log is
 * attached. The flag given to open_log decides what becomes of an existing file: true moves it
 * aside as the previous run, false appends to it. The process-wide calls take the same path, with
 * init first and then become_primary or append_as_secondary. Fixed clocks and waits between
 * processes settle the order of lines, so whole texts can be compared.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <sys/stat.h>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <fcntl.h>
#include <future>

#include "support/deadline.hpp"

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
    // A new StepClock starts from this same instant, so the first line of a ProcessUnderTest is
    // stamped .589 and its second .590. Lines of two processes can therefore carry the same time.
    Time next = Time(seconds(1741944413) + milliseconds(589));
    Time operator()() {
        const Time now = next;
        next += milliseconds(1);
        return now;
    }
};

// A process's log as the tests drive it: standard error collected, the file attached later.
struct ProcessUnderTest {
    // Declared before the Dispatcher, so it is destroyed after it and the callback has a string to
    // append to for as long as the Dispatcher lives.
    std::string terminal;
    // The callback holds the address of this object, so a ProcessUnderTest must stay where it was
    // built.
    Dispatcher log{[this](std::string_view text) { terminal += text; }, StepClock{}};

    void info(std::string target, std::string message) { log.write({Level::info, std::move(target), std::move(message)}); }
};

// Read without flushing or closing the Dispatcher first: the tests rely on write() and
// attach_file() having put their lines in the file by the time they return.
std::string current(const TempFolder& config) { return read_bytes(config / "logs/vantrel.log"); }
std::string previous(const TempFolder& config) { return read_bytes(config / "logs/vantrel.previous.log"); }

TEST(LogFile, LinesBeforeTheFileAreHeldThenWrittenInOrder) {
    TempFolder config;
    ProcessUnderTest process;
    process.info("vantrel::logging", "first");
    // A dropped line must take no clock reading either: "second" is expected at .590, directly
    // after "first" at .589.
    process.log.write({Level::debug, "other::facility", "dropped everywhere"});
    process.info("vantrel::args", "second");
    // Logging alone creates nothing on disk; the folder appears with open_log.
    EXPECT_FALSE(std::filesystem::exists(config / "logs"));

    OpenedLog opened = open_log(config.path(), true);
    EXPECT_TRUE(opened.fd.valid());
    EXPECT_EQ(opened.warning, "");
    process.log.attach_file(std::move(opened.fd));
    process.info("vantrel::gpu", "third");

    // The held lines carry the time they were logged, not the time the file was attached.
    EXPECT_EQ(current(config), "[2025-03-14T09:26:53.589Z INFO vantrel::logging] first\n"
                               "[2025-03-14T09:26:53.590Z INFO vantrel::args] second\n"
                               "[2025-03-14T09:26:53.591Z INFO vantrel::gpu] third\n");
    // The terminal copy has the level wrapped in colour codes, the file copy has none.
    EXPECT_EQ(process.terminal, "[2025-03-14T09:26:53.589Z \x1b[37mINFO\x1b[0m vantrel::logging] first\n"
                                "[2025-03-14T09:26:53.590Z \x1b[37mINFO\x1b[0m vantrel::args] second\n"
                                "[2025-03-14T09:26:53.591Z \x1b[37mINFO\x1b[0m vantrel::gpu] third\n");
}

TEST(LogFile, TwoStartsInARowKeepThePreviousRun) {
    TempFolder config;
    {
        // This scope ends the first run: its Dispatcher is gone before the second one opens the
        // log.
        ProcessUnderTest first;
        first.log.attach_file(open_log(config.path(), true).fd);
        first.info("vantrel::logging", "first run");
    }
    ProcessUnderTest second;
    // Logged before the old file is moved aside, so this line is still held at that moment. It has
    // to land in the new file and not at the end of the first run's.
    second.info("vantrel::logging", "second run");
    second.log.attach_file(open_log(config.path(), true).fd);
    EXPECT_EQ(previous(config), "[2025-03-14T09:26:53.589Z INFO vantrel::logging] first run\n");
    EXPECT_EQ(current(config), "[2025-03-14T09:26:53.589Z INFO vantrel::logging] second run\n");
}

// Starts that hand over append to the running instance's file; nothing is renamed under it.
TEST(LogFile, TwoHandoversAppendToTheRunningInstancesFile) {
    TempFolder config;
    std::filesystem::create_directories(config / "logs");
    // Only the primary's start may move this text to the previous file. If a handover moved files
    // as well, the primary's own lines would be found there instead.
    write_bytes(config / "logs/vantrel.log", "older run\n");
    ProcessUnderTest primary;
    primary.info("vantrel::logging", "primary starts");
    primary.log.attach_file(open_log(config.path(), true).fd);

    for (const char* name : {"second", "third"}) {
        // Built anew in each pass, so its clock is back at .589 while the primary's goes on to
        // .590 and .591. The expected text is thus in order of writing, not of time.
        ProcessUnderTest secondary;
        secondary.info("vantrel::args", fmt::format("{} start", name));
        secondary.info("vantrel::single_instance", "Handed over to the running VANTReL");
        OpenedLog opened = open_log(config.path(), false);
        EXPECT_EQ(opened.warning, "");
        secondary.log.attach_file(std::move(opened.fd));
        // Written through the descriptor the primary opened at the start: finding this line in the
        // current file shows that the handover left that file in its place.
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
    // The shared text was read before this start, because opening as a primary changes which file
    // current() reads.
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
    // A plain file occupies the name, so the folder cannot be created.
    write_bytes(config / "logs", "a file");
    OpenedLog blocked = open_log(config.path(), true);
    EXPECT_FALSE(blocked.fd.valid());
    EXPECT_EQ(blocked.warning, "");

    // The log file cannot be opened: the warning names it and the cause.
    TempFolder other;
    // A directory stands where the log file belongs, so opening it for writing fails with EISDIR,
    // which is error 21 on Linux. The flag has to be false below, since a primary would move the
    // directory out of the way and succeed.
    std::filesystem::create_directories(other / "logs/vantrel.log");
    OpenedLog failed = open_log(other.path(), false);
    EXPECT_FALSE(failed.fd.valid());
    EXPECT_EQ(failed.warning,
              fmt::format("No log file ({}): Is a directory (os error 21)", (other / "logs/vantrel.log").string()));

    ProcessUnderTest process;
    process.info("vantrel::logging", "held");
    // Attaching an invalid descriptor must leave the log usable, with later lines still reaching
    // the terminal.
    process.log.attach_file(std::move(failed.fd));
    process.info("vantrel::logging", "later");
    EXPECT_NE(process.terminal.find("later"), std::string::npos);
}

TEST(LogFile, LinesFromManyThreadsStayWhole) {
    TempFolder config;
    std::string terminal;
    // The callback appends to a plain string without a lock, so the test relies on the Dispatcher
    // never running it in two threads at once.
    Dispatcher log([&terminal](std::string_view text) { terminal += text; });
    log.attach_file(open_log(config.path(), true).fd);
    std::vector<std::thread> threads;
    // The thread number is captured by value, because the loop changes it while earlier threads
    // are running.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&log, t] {
            for (int i = 0; i < 500; ++i)
                log.write({Level::info, "vantrel::loader", fmt::format("thread {} line {} {}", t, i, std::string(200, 'x'))});
        });
    for (auto& thread : threads) thread.join();

    for (const std::string& text : {current(config), terminal}) {
        std::istringstream lines(text);
        std::string line;
        int count = 0;
        while (std::getline(lines, line)) {
            ++count;
            // Each message ends in 200 x's, so a line cut short or mixed with another fails at one
            // end or the other.
            EXPECT_TRUE(line.starts_with("[") && line.ends_with(std::string(200, 'x'))) << line;
        }
        // 4 threads times 500 lines.
        EXPECT_EQ(count, 2000);
    }
}

// A log file whose writes hang (its disk frozen) holds no thread that logs: the first line waits
// a moment, later ones not at all, and lines past what may be held are left out and counted.
// Once the file takes lines again, every line held is there, in order.
TEST(LogFile, AFileWhoseWritesHangHoldsNoThreadThatLogs) {
    TempFolder dir;
    const auto fifo = dir / "stuck.log";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opened for reading and writing so that the open does not wait for a reader. It also counts
    // as a writer, which keeps the pipe from reporting its end while this descriptor is open.
    base::Fd file(::open(fifo.c_str(), O_RDWR | O_CLOEXEC));
    base::Fd reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(file.valid() && reader.valid());
    {
        // Full: the next write to it waits until something is read.
        base::Fd filler(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        ASSERT_TRUE(filler.valid());
        // The non-blocking writes go on until the pipe refuses a block; a pipe of 65536 bytes
        // takes sixteen. The bytes stay in the pipe after the filler closes, and the letter f lets
        // them be told from log text later.
        const std::string block(4096, 'f');
        while (::write(filler.get(), block.data(), block.size()) > 0) {
        }
    }
    std::string terminal;
    // Held by pointer so that the test can destroy the Dispatcher at a chosen point, while the
    // drain thread is still reading.
    auto log = std::make_unique<Dispatcher>([&terminal](std::string_view text) { terminal += text; }, StepClock{});
    log->attach_file(std::move(file));
    // Runs in a thread of its own so that a blocked write shows up as a timeout below. The 200
    // short lines come first and are all expected to be held; the six lines of 1 MiB are there to
    // go past the limit.
    auto logged = std::async(std::launch::async, [&log] {
        for (int i = 0; i < 200; ++i) log->write({Level::info, "vantrel::editor", fmt::format("line {}", i)});
        for (int i = 0; i < 6; ++i) log->write({Level::info, "vantrel::editor", std::string(1 << 20, 'b')});
    });
    EXPECT_EQ(logged.wait_for(test_support::stretched(std::chrono::seconds(20))), std::future_status::ready)
        << "a thread that logs waits for the stuck file";

    // The file takes lines again.
    ASSERT_EQ(::fcntl(reader.get(), F_SETFL, 0), 0);
    std::string read;
    // The reader is in blocking mode by now, so read() waits for data and returns 0 only when no
    // writer is left. That ends the loop.
    std::thread drain([&] {
        char buffer[65536];
        for (ssize_t n; (n = ::read(reader.get(), buffer, sizeof buffer)) > 0;) read.append(buffer, n);
    });
    // The logging task uses the Dispatcher through a reference, so it must be finished before the
    // Dispatcher is destroyed.
    logged.wait();
    // Must come before the join: the Dispatcher owns the pipe's last writing descriptor, and the
    // drain thread reads until that is closed.
    log.reset();
    drain.join();
    std::vector<std::string> lines;
    // Skips the filler; the first log line begins with a bracket.
    std::istringstream in(read.substr(read.find_first_not_of('f')));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // 200 short lines, at least one large one, and the closing warning.
    ASSERT_GE(lines.size(), 202u);
    for (int i = 0; i < 200; ++i) EXPECT_TRUE(lines[i].ends_with(fmt::format("] line {}", i))) << lines[i];
    // Some of the large ones fit in what is held, the rest are left out and said so, last.
    const auto large = lines.size() - 201;
    // The 201 taken off are the short lines and the warning. With 204 lines in all, 3 large ones
    // got through and the warning must count the other 3. At least one must have been held and at
    // least one left out, or the limit was not tested.
    EXPECT_GE(large, 1u);
    EXPECT_LT(large, 6u);
    EXPECT_THAT(lines.back(), testing::MatchesRegex(fmt::format(".*WARN vantrel::logging\\] {} log lines were left "
                                                                "out: the log file's disk took none for a while",
                                                                6 - large)));
    // The terminal went on receiving lines while the file was stuck.
    EXPECT_NE(terminal.find("line 199"), std::string::npos);
}

// A child forked from a process that logs has no writer thread of its own: its lines reach the
// file all the same, before it ends.
TEST(LogFile, AForkedChildsLinesReachTheFile) {
    TempFolder config;
    ProcessUnderTest process;
    process.log.attach_file(open_log(config.path(), true).fd);
    process.info("vantrel::editor", "before the fork");
    // The child gets a copy of the clock as it stands, so its line and the parent's next one are
    // both stamped .590.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The _exit that follows runs no destructors, so the line has to be in the file when
        // info() returns.
        process.info("vantrel::editor", "in the child");
        ::_exit(0);
    }
    int status = 0;
    // Waiting for the child before logging again fixes the order of the last two lines.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    process.info("vantrel::editor", "after the child");
    EXPECT_EQ(current(config), "[2025-03-14T09:26:53.589Z INFO vantrel::editor] before the fork\n"
                               "[2025-03-14T09:26:53.590Z INFO vantrel::editor] in the child\n"
                               "[2025-03-14T09:26:53.590Z INFO vantrel::editor] after the child\n");
}

TEST(LogFile, FilesTakeTheUmask) {
    TempFolder config;
    // The mask belongs to the whole process, so it is put back right after the open, before an
    // assertion can leave the test.
    const mode_t old = ::umask(027);
    OpenedLog opened = open_log(config.path(), true);
    ::umask(old);
    ASSERT_TRUE(opened.fd.valid());
    struct stat info {};
    ASSERT_EQ(::stat((config / "logs/vantrel.log").c_str(), &info), 0);
    // 0666 without the bits of 027 is 0640; for the folder, 0777 becomes 0750. The & 0777 removes
    // the file type bits.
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
        // EXPECT_EXIT runs the block in a child, so the variable and the installed log do not
        // touch the test process. Changes to memory are lost with the child, which is why callers
        // judge by the files. The empty pattern accepts whatever is on standard error.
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
        init();
        // Logged before the process knows its role, so it is held and must end up in the new file,
        // after the starting line that init adds.
        base::log::info("vantrel::args", "Opening {} (from the command line)", "a.jpg");
        become_primary();
        base::log::debug("vantrel::gpu", "Looking for a GPU");
    });
    EXPECT_EQ(read_bytes(config / "vantrel/logs/vantrel.previous.log"), "last run\n");
    const std::string log = read_bytes(config / "vantrel/logs/vantrel.log");
    // The pattern has to match the whole text, so an extra line would fail. Times and build date
    // are left open, while version, platform and features are spelled out and have to change along
    // with the program's.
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
        init();
        base::log::info("vantrel::single_instance", "Handed over to the running VANTReL");
        append_as_secondary();
    });
    EXPECT_EQ(read_bytes(config / "vantrel/logs/vantrel.previous.log"), "run before\n");
    const std::string log = read_bytes(config / "vantrel/logs/vantrel.log");
    // The bracket directly after the old text shows that the new lines were appended with nothing
    // in between.
    EXPECT_TRUE(log.starts_with("running instance\n[")) << log;
    EXPECT_NE(log.find("Starting VANTReL"), std::string::npos);
    EXPECT_TRUE(log.ends_with("INFO vantrel::single_instance] Handed over to the running VANTReL\n")) << log;
}

// A forked child, killed and reaped if the test leaves early.
struct Child {
    pid_t pid = -1;
    // Only a positive pid is a child to end. In the forked child this field is 0, and kill() with
    // 0 or -1 would reach a whole group of processes.
    ~Child() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    // Blocks until the child ends, then clears the pid so that the destructor does not signal a
    // number the system may have given to another process.
    bool exited_cleanly() {
        int status = 0;
        const bool reaped = ::waitpid(pid, &status, 0) == pid;
        pid = -1;
        return reaped && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

struct Pipe {
    base::Fd read, write;
    // EXPECT is used because an ASSERT cannot return from a constructor. If pipe() fails, both
    // ends are built from -1.
    Pipe() {
        int fds[2] = {-1, -1};
        EXPECT_EQ(::pipe(fds), 0);
        read = base::Fd(fds[0]);
        write = base::Fd(fds[1]);
    }
};

// Three real processes: a primary that keeps running and writing, and two starts that hand over.
TEST_F(ProcessLog, TwoHandoversLeaveTheRunningInstancesFileInPlace) {
    std::filesystem::create_directories(config / "vantrel/logs");
    write_bytes(config / "vantrel/logs/vantrel.log", "older run\n");
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    // Created before the fork so that both processes share them: a byte on "ready" says the
    // primary has written its line, a byte on "go" lets it write the next.
    Pipe go, ready;
    char byte = 0;

    Child primary{::fork()};
    ASSERT_GE(primary.pid, 0);
    if (primary.pid == 0) {
        init();
        become_primary();
        for (int step = 0; step < 3; ++step) {
            base::log::info("vantrel::editor", "primary step {}", step);
            // The last step does not wait for "go", since the parent sends just two: one after
            // each handover. The parent reads "ready" three times, once before the loop and once
            // in each pass.
            if (::write(ready.write.get(), "r", 1) != 1 || (step < 2 && ::read(go.read.get(), &byte, 1) != 1)) ::_exit(1);
        }
        ::_exit(0);
    }
    ASSERT_EQ(::read(ready.read.get(), &byte, 1), 1);
    for (const char* name : {"second", "third"}) {
        Child secondary{::fork()};
        ASSERT_GE(secondary.pid, 0);
        if (secondary.pid == 0) {
            init();
            base::log::info("vantrel::args", "Opening {} (from the command line)", name);
            base::log::info("vantrel::single_instance", "Handed over to the running VANTReL");
            append_as_secondary();
            ::_exit(0);
        }
        // The handover has ended before the primary may write again, which makes the order of
        // lines in the shared file exact.
        EXPECT_TRUE(secondary.exited_cleanly());
        ASSERT_EQ(::write(go.write.get(), "g", 1), 1);
        ASSERT_EQ(::read(ready.read.get(), &byte, 1), 1);
    }
    EXPECT_TRUE(primary.exited_cleanly());
    ::unsetenv("XDG_CONFIG_HOME");

    EXPECT_EQ(read_bytes(config / "vantrel/logs/vantrel.previous.log"), "older run\n");
    std::vector<std::string> messages;
    std::istringstream lines(read_bytes(config / "vantrel/logs/vantrel.log"));
    // Keeps what follows the first "] ", so time, level and target are cut off and "primary step
    // 1" remains.
    for (std::string line; std::getline(lines, line);) messages.push_back(line.substr(line.find("] ") + 2));
    // The primary's starting line and step 0, then four lines for each handover: 2 + 2 * 4. The
    // indexing below needs this count to hold.
    ASSERT_EQ(messages.size(), 10u);
    const std::vector<std::string> expected{
        messages[0],  // each process's first line
        "primary step 0",
        messages[2],
        "Opening second (from the command line)",
        "Handed over to the running VANTReL",
        "primary step 1",
        messages[6],
        "Opening third (from the command line)",
        "Handed over to the running VANTReL",
        "primary step 2"};
    EXPECT_EQ(messages, expected);
    // These three entries were copied from the result into the expected list, so the comparison
    // above proves nothing about them.
    for (int i : {0, 2, 6}) EXPECT_TRUE(messages[i].starts_with("Starting VANTReL")) << i;
}

TEST_F(ProcessLog, UnopenableFileIsReportedAfterTheHeldLines) {
    // A folder in the file's place (a primary would move it aside).
    std::filesystem::create_directories(config / "vantrel/logs/vantrel.log");
    // Written out here instead of using in_child, because the child's standard error has to match
    // a pattern: the starting line first, the warning after it.
    EXPECT_EXIT(
        {
            ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
            init();
            append_as_secondary();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "Starting VANTReL(.|\n)*\x1b\\[33mWARN\x1b\\[0m vantrel::logging\\] No log file \\(.*vantrel.log\\): Is a directory");
}

TEST_F(ProcessLog, SecondInstallIsABrokenInvariant) {
    // Runs in a child, so the failed second set-up ends that process and leaves nothing installed
    // in this one.
    EXPECT_DEATH(
        {
            init();
            init();
        },
        "installed twice");
}

}  // namespace
}  // namespace vantrel::logging
