// The frame-rate readout's ticks and the resize edges.
#include "app/window/chrome.hpp"
#include "app/window/frame_rate.hpp"

namespace vantrel::window {
namespace {

struct TickCase {
    // Becomes part of the test's name, where gtest accepts just letters, digits and underscores.
    const char* name;
    // Holds the frames counted, the seconds they took and the readout's own redraws among them.
    FrameRateTick tick;
    const char* text;
    bool active;
};

class FrameRateReadout : public ::testing::TestWithParam<TickCase> {};

// The rate is the frames less the redraws, divided by the seconds: (31 - 1) / 0.5 gives 60.
TEST_P(FrameRateReadout, CountsFramesLessTheReadoutsOwnRedraw) {
    const auto& c = GetParam();
    EXPECT_EQ(frame_rate_readout(c.tick), (FrameRateWrite{c.text, c.active}));
}

// Dividing by the real time keeps a late tick right: 45 / 0.75 is 60 as well. When only the
// readout's own redraw is left, 1 - 1 = 0 reads "Idle" and not "0 FPS".
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameRateReadout,
    ::testing::Values(TickCase{"nothing_rendered", {0, 0.5f, 0}, "Idle", false},
                      TickCase{"thirty_frames_after_a_quiet_tick", {30, 0.5f, 0}, "60 FPS", true},
                      TickCase{"thirty_one_frames_after_a_write", {31, 0.5f, 1}, "60 FPS", true},
                      TickCase{"only_the_readouts_redraw", {1, 0.5f, 1}, "Idle", false},
                      TickCase{"one_frame_after_a_quiet_tick", {1, 0.5f, 0}, "2 FPS", true},
                      TickCase{"rounds_to_whole_frames", {29, 0.5f, 0}, "58 FPS", true},
                      TickCase{"late_tick", {45, 0.75f, 0}, "60 FPS", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameRateChange, WritesOnlyWhenTextOrFlagDiffer) {
    const FrameRateTick busy{30, 0.5f, 0};
    EXPECT_EQ(frame_rate_change(busy, "Idle", false), (FrameRateWrite{"60 FPS", true}));
    // Same text and flag as shown: nothing is written.
    EXPECT_FALSE(frame_rate_change(busy, "60 FPS", true));
    // Same text, different flag: both are written.
    EXPECT_EQ(frame_rate_change(FrameRateTick{0, 0.5f, 0}, "Idle", true), (FrameRateWrite{"Idle", false}));
    // At rest nothing is written, so the readout doesn't cause the very redraw it would then have
    // to subtract.
    EXPECT_FALSE(frame_rate_change(FrameRateTick{0, 0.5f, 0}, "Idle", false));
}

TEST(ResizeDirection, EachEdgeMapsToItsDirectionAndOthersToNone) {
    // A single edge is wrapped in Qt::Edges because the plain enum is a different type; two edges
    // joined with | already have it.
    EXPECT_EQ(resize_direction(0), Qt::Edges(Qt::TopEdge));
    EXPECT_EQ(resize_direction(1), Qt::Edges(Qt::BottomEdge));
    EXPECT_EQ(resize_direction(2), Qt::Edges(Qt::RightEdge));
    EXPECT_EQ(resize_direction(3), Qt::Edges(Qt::LeftEdge));
    EXPECT_EQ(resize_direction(4), Qt::TopEdge | Qt::RightEdge);
    EXPECT_EQ(resize_direction(5), Qt::TopEdge | Qt::LeftEdge);
    EXPECT_EQ(resize_direction(6), Qt::BottomEdge | Qt::RightEdge);
    EXPECT_EQ(resize_direction(7), Qt::BottomEdge | Qt::LeftEdge);
    // 8 and -1 lie just outside the valid range of 0 to 7 at either end.
    EXPECT_FALSE(resize_direction(8));
    EXPECT_FALSE(resize_direction(-1));
}

}  // namespace
}  // namespace vantrel::window
