#include "app/reports/crash_record.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string_view>
#include <thread>

extern char** environ;

namespace vantrel::reports {
namespace {

TEST(CrashRecord, BecomesAnEventWithFramesModulesAndTheRecord) {
    const std::string record =
        "signal 11 SIGSEGV\naddress 0x7f0000001000\nframe 0x401234\nframe 0x7f1000000100\nframe 0xZZ\n"
        "module 0x400000 0x10000 0a1b2c /home/ann/bin/vantrel\n"
        "module 0x7f1000000000 0x2000 - /usr/lib/x86_64-linux-gnu/libc.so.6\nmodule 0x1 broken\n";
    auto event = crash_event(record);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->level, "fatal");
    ASSERT_EQ(event->exceptions.size(), 1u);
    EXPECT_EQ(event->exceptions[0].type, "SIGSEGV");
    EXPECT_EQ(event->exceptions[0].value, "Fatal signal SIGSEGV at address 0x7f0000001000");
    ASSERT_EQ(event->frames.size(), 2u) << "a malformed frame is skipped";
    EXPECT_EQ(event->frames[0].package, "/home/ann/bin/vantrel");
    EXPECT_EQ(event->frames[1].package, "/usr/lib/x86_64-linux-gnu/libc.so.6");
    ASSERT_EQ(event->debug_images.size(), 2u);
    EXPECT_EQ(event->debug_images[0].code_id, "0a1b2c");
    EXPECT_FALSE(event->debug_images[1].code_id);
    ASSERT_EQ(event->attachments.size(), 1u);
    EXPECT_EQ(event->attachments[0].content, record);
}

TEST(CrashRecord, WithoutASignalLineThereIsNoEvent) {
    EXPECT_FALSE(crash_event(""));
    EXPECT_FALSE(crash_event("frame 0x1\n"));
}

// The real handler in a child process that crashes in ways the handler must survive: a thread
// holding the dynamic loader's lock, stack overflows on threads other than the first (the
// program's own, std::async's stand-in, the data-parallel pool's) and a fault after a library was
// loaded late. Each must end by its signal, with a record naming the signal, frames and modules.
TEST(CrashRecord, IsWrittenWhenTheLoaderIsLockedAndOnOverflowsOfAnyThread) {
    test_support::TempFolder folder;
    for (const char* how : {"loader-locked", "overflow-named", "overflow-main", "overflow-async", "overflow-pool", "late-module"}) {
        const auto record = folder / (std::string(how) + ".txt");
        std::string program = CRASH_CHILD, mode = how, file = record.string();
        char* argv[] = {program.data(), mode.data(), file.data(), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0) << how;
        int status = 0;
        // A handler that waits for the loader's lock never ends on its own.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                ADD_FAILURE() << how << ": the crash handler hung";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << how << ": status " << status;
        const std::string text = test_support::read_bytes(record);
        EXPECT_TRUE(text.starts_with("signal 11 SIGSEGV\naddress 0x")) << how << ":\n" << text;
        EXPECT_NE(text.find("\nframe 0x"), std::string::npos) << how << ":\n" << text;
        EXPECT_NE(text.find("crash_child\n"), std::string::npos) << how << ": the program's own module\n" << text;
        EXPECT_NE(text.find("libc.so.6\n"), std::string::npos) << how << ":\n" << text;
        if (std::string_view(how) == "late-module") {
            EXPECT_NE(text.find("libsqlite3.so.0"), std::string::npos) << "a library loaded later is named:\n" << text;
        }
        auto event = crash_event(text);
        ASSERT_TRUE(event) << how;
        EXPECT_FALSE(event->debug_images.empty()) << how;
    }
}

}  // namespace
}  // namespace vantrel::reports
