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
