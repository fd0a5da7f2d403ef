// The canvas overlays' geometry: spot labels and arrows, mask handles and guide paths, compared
// byte for byte.
#include "app/editor/view/overlay_paths.hpp"

#include <gtest/gtest.h>

#include <string>

namespace editor_test {
namespace {

using namespace vantrel::editor;
using vantrel_core::edit::MaskShape;

// A 1000 × 500 photo at actual pixels, unturned, at the canvas origin.
view::OverlayFrame plain_frame(float scale = 1, float factor = 1) { return {{0, 0, scale, 0}, factor, 1000, 500, 0}; }

TEST(OverlayPaths, SpotLabels) {
    EXPECT_EQ(view::spot_label(0.05f), "5.0 %");
    EXPECT_EQ(view::spot_label(0.123f), "12.3 %");
    EXPECT_EQ(view::spot_label(0.2f), "20.0 %");
}

TEST(OverlayPaths, ArrowOnlyBeyondTwoRadiiAndEightPixels) {
    std::string path;
    view::append_arrow(path, {0, 0}, {28, 0}, 10);
    EXPECT_EQ(path, "");
    view::append_arrow(path, {0, 0}, {0, 28.01f}, 10);
    EXPECT_NE(path, "");

    std::string arrow;
    view::append_arrow(arrow, {100, 100}, {200, 100}, 10);
    EXPECT_EQ(arrow, "M 118 100 L 190 100 M 110 100 L 118 104 L 118 96 Z ");
    // Arrows follow one another with their blanks.
    view::append_arrow(arrow, {0, 0}, {0, -100}, 10);
    EXPECT_EQ(arrow, "M 118 100 L 190 100 M 110 100 L 118 104 L 118 96 Z M 0 -18 L 0 -90 M 0 -10 L 4 -18 L -4 -18 Z ");
}

TEST(OverlayPaths, FrameMapsFractionsThroughTheTurnAndTheView) {
    const view::OverlayFrame frame{{100, 50, 2, 0}, 1.5f, 1000, 500, 0};
    const auto p = frame.to_canvas(frame.photo_point(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(p.x, (500 - 100) / 3.0f);
    EXPECT_FLOAT_EQ(p.y, (250 - 50) / 3.0f);
    EXPECT_FLOAT_EQ(frame.to_canvas(30), 10);
    // A quarter turn swaps the photo's axes about its centre.
    const view::OverlayFrame turned{{0, 0, 1, 0}, 1, 1000, 500, view::photo_angle(1, 0)};
    const auto q = turned.photo_point(1, 0.5f);
    EXPECT_NEAR(q.x, 500, 1e-3);
    EXPECT_NEAR(q.y, 750, 1e-3);
    EXPECT_FLOAT_EQ(view::mask_unit(plain_frame(0.5f, 2)), 1);
    EXPECT_FLOAT_EQ(view::mask_unit(plain_frame(2, 1)), 0.5f);
}

TEST(OverlayPaths, LinearMaskHandlesAndGuides) {
    MaskShape shape{MaskShape::Linear{{0.25f, 0.5f}, {0.75f, 0.5f}}};
    const auto guides = view::mask_guides(shape, plain_frame());
    EXPECT_EQ(guides.handles, (std::vector<view::MaskHandle>{{0, 500, 250}, {1, 250, 250}, {2, 750, 250}}));
    EXPECT_EQ(guides.path, "M 250 -3750 L 250 4250 M 500 -3750 L 500 4250 M 750 -3750 L 750 4250 ");

    // Start and end together: three lines of no length at that point.
    MaskShape point{MaskShape::Linear{{0.5f, 0.5f}, {0.5f, 0.5f}}};
    const auto same = view::mask_guides(point, plain_frame());
    EXPECT_EQ(same.handles.size(), 3u);
    EXPECT_EQ(same.path, "M 500 250 L 500 250 M 500 250 L 500 250 M 500 250 L 500 250 ");
}

TEST(OverlayPaths, RadialMaskHandlesAndEllipse) {
    MaskShape shape{MaskShape::Radial{{0.5f, 0.5f}, {0.1f, 0.05f}, 0, 0}};
    const auto guides = view::mask_guides(shape, plain_frame());
    EXPECT_EQ(guides.handles, (std::vector<view::MaskHandle>{{0, 500, 250}, {1, 600, 250}, {2, 500, 200}}));
    EXPECT_EQ(guides.path, "M 600 250 A 100 50 0 1 0 400 250 A 100 50 0 1 0 600 250 Z");
    // Zoomed out to half: the same shape at half the size, the handles follow.
    const auto half = view::mask_guides(shape, plain_frame(2));
    EXPECT_EQ(half.handles, (std::vector<view::MaskHandle>{{0, 250, 125}, {1, 300, 125}, {2, 250, 100}}));
    EXPECT_EQ(half.path, "M 300 125 A 50 25 0 1 0 200 125 A 50 25 0 1 0 300 125 Z");
}

TEST(OverlayPaths, OtherShapesHaveNoHandles) {
    for (const MaskShape& shape : {MaskShape{MaskShape::Whole{}}, MaskShape{MaskShape::Empty{}}}) {
        const auto guides = view::mask_guides(shape, plain_frame());
        EXPECT_TRUE(guides.handles.empty());
        EXPECT_EQ(guides.path, "");
    }
}

}  // namespace
}  // namespace editor_test
