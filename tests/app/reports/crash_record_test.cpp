#include "app/reports/crash_record.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vantrel::reports
