/*
 * Checks the sizing of a segmented control from the inside out. The parts of a segment combine
 * into its hints, the segments' hints combine into those of the control, and a given width is then
 * shared back out to segments and to the parts inside one.
 */
#include "app/ui/widgets/segmented_control.hpp"

#include <gtest/gtest.h>

namespace vantrel::ui::widgets {
namespace {

// Minimum and preferred are equal, so a segment built from this can grow but not shrink. The
// trailing hints stay empty, which counts as no trailing part.
SegmentParts label_only(double width, double height = 24) {
    return {false, Hints{width, width, unbounded, 1}, Hints{height, height, unbounded, 0}, {}, {}};
}

TEST(SegmentedControl, NoSegmentIsTheBareFrame) {
    const AxisHints h = segmented_control_hints({});
    // 2 px of padding on each side; with nothing inside to stretch, the maximum width is 4 too.
    EXPECT_EQ(h.horizontal, (Hints{4, 4, 4, 0}));
    EXPECT_EQ(h.vertical.min, 4);
    EXPECT_EQ(h.vertical.preferred, 4);
    EXPECT_EQ(h.vertical.max, unbounded);
}

TEST(SegmentedControl, SegmentHintsFromTheirParts) {
    // Label alone.
    EXPECT_EQ(segment_hints(label_only(30)).horizontal, (Hints{30, 30, unbounded, 1}));
    // Swatch, label and trailing text: 6 px between present parts; the swatch stretches 1.
    SegmentParts full = label_only(30);
    full.swatch = true;
    full.trailing_width = Hints{12, 12, unbounded, 1};
    full.trailing_height = Hints{13, 13, unbounded, 0};
    const AxisHints h = segment_hints(full);
    // The stretch adds up over swatch, label and trailing text, while the height is the tallest
    // part's: 24 over 13.
    EXPECT_EQ(h.horizontal, (Hints{8 + 6 + 30 + 6 + 12, 62, unbounded, 3}));
    EXPECT_EQ(h.vertical.min, 24);
}

TEST(SegmentedControl, ControlHintsSumSegmentsWithSpacingAndPadding) {
    const std::vector<AxisHints> segments{segment_hints(label_only(30)),
                                          segment_hints(label_only(40, 26)),
                                          segment_hints(label_only(20))};
    const AxisHints h = segmented_control_hints(segments);
    EXPECT_EQ(h.horizontal.min, 30 + 40 + 20 + 2 * 2 + 4);
    EXPECT_EQ(h.horizontal.preferred, 98);
    EXPECT_EQ(h.horizontal.max, unbounded);
    EXPECT_EQ(h.horizontal.stretch, 3);
    // The tallest segment, 26, plus 2 px above and below.
    EXPECT_EQ(h.vertical.min, 30);
    EXPECT_EQ(h.vertical.preferred, 30);
}

TEST(SegmentedControl, SpareWidthIsSharedAndPartsCentre) {
    const std::vector<AxisHints> segments{segment_hints(label_only(30)),
                                          segment_hints(label_only(50))};
    // The segments need 86 of the 126 px. They stretch equally, so each gets 20 of the spare 40:
    // 30 becomes 50 and 50 becomes 70, with the second starting at 2 + 50 + 2 = 54.
    const auto placed = solve_segments(segments, 2 + 30 + 2 + 50 + 2 + 40);
    EXPECT_EQ(placed[0], (Placement{2, 50}));
    EXPECT_EQ(placed[1], (Placement{54, 70}));

    SegmentParts swatched = label_only(30);
    swatched.swatch = true;
    // Swatch, gap and label take 8 + 6 + 30 = 44 of 64, leaving 10 on either side.
    const SegmentRow row = solve_segment_row(swatched, 64);
    EXPECT_DOUBLE_EQ(row.swatch_x, 10);
    EXPECT_DOUBLE_EQ(row.label_x, 24);
    EXPECT_DOUBLE_EQ(row.label_width, 30);
}

}  // namespace
}  // namespace vantrel::ui::widgets
