#include "app/ui/modal/modal_rules.hpp"

#include <gtest/gtest.h>

namespace vantrel::ui::modal {
namespace {

// A window narrower than its two corner squares: the top and bottom bands have a negative width,
// so no point of the window lies on them; the corners and the side bands still do.
TEST(NarrowWindowEdges, BandsShorterThanTheCornersHaveNoArea) {
    const auto handles = resize_handles(8, 600);
    EXPECT_DOUBLE_EQ(handles[0].width, -2);
    EXPECT_DOUBLE_EQ(handles[1].width, -2);
    for (double x = 0; x < 8; x += 0.5) {
        for (double y : {0.0, 2.0, 4.9, 595.0, 599.0}) {
            const auto edge = resize_edge_at(8, 600, x, y);
            ASSERT_TRUE(edge) << x << "," << y;
            EXPECT_NE(*edge, ResizeEdge::top) << x << "," << y;
            EXPECT_NE(*edge, ResizeEdge::bottom) << x << "," << y;
        }
    }
    EXPECT_EQ(resize_edge_at(8, 600, 1, 300), ResizeEdge::left);
}

}  // namespace
}  // namespace vantrel::ui::modal
