// Mask thumbnails on lavapipe: one band a layer, opacity ignored, the 16-layer limit, padding.
#include <gtest/gtest.h>

#include "engine/shaders/mask_canvas.hpp"
#include "engine/shaders/mask_thumbnails.hpp"
#include "../gpu_fixture.hpp"

namespace irisel::shaders {
namespace mask_thumbnails_test {

using irisel::testing::GpuTest;
using vantrel_core::edit::MaskShape;

class MaskThumbnailsTest : public GpuTest {};

// A layer with the given shape and defaults elsewhere; the tests then change the one field they
// are about.
MaskLayer shaped(MaskShape shape) {
    MaskLayer l;
    l.shape = std::move(shape);
    return l;
}

TEST_F(MaskThumbnailsTest, EachLayerShowsItsSelection) {
    MaskThumbnails thumbnails(context());
    auto whole = shaped({MaskShape::Whole{}});
    whole.opacity = 0.0f;  // still shows the full selection
    auto inverted = shaped({MaskShape::Linear{{0.0f, 0.5f}, {1.0f, 0.5f}}});
    inverted.invert = true;
    auto hidden = shaped({MaskShape::Linear{{0.0f, 0.5f}, {1.0f, 0.5f}}});
    hidden.visible = false;
    auto pending = thumbnails.render(context(), {whole, inverted, hidden, shaped({MaskShape::Empty{}})}, nullptr,
                                     3000, 2000, 100, 20);
    // A row is 100 one-byte texels padded to 256 for the copy. read_back takes the padding out
    // again, hence images of exactly 100 · 20 bytes. This has to be checked before pending is
    // moved from.
    EXPECT_EQ(pending.padded_row, 256u);
    auto images = MaskThumbnails::read_back(std::move(pending), context());
    ASSERT_TRUE(images);
    ASSERT_EQ(images->size(), 4u);
    for (const auto& image : *images) ASSERT_EQ(image.size(), 100u * 20u);
    EXPECT_EQ((*images)[0][0], 255);
    EXPECT_EQ((*images)[0][100 * 20 - 1], 255);
    // Row 10, column 2. The gradient falls from 1 at the left to 0 at the right, so inverted it is
    // near 0 here and near 255 at column 97.
    EXPECT_LT((*images)[1][10 * 100 + 2], 5);     // inverted: dark where the gradient selects
    EXPECT_GT((*images)[1][10 * 100 + 97], 250);  // and white where it doesn't
    EXPECT_GT((*images)[2][10 * 100 + 2], 250);   // hidden layers are drawn too
    EXPECT_EQ((*images)[3][500], 0);
}

TEST_F(MaskThumbnailsTest, PaintAndLimits) {
    MaskThumbnails thumbnails(context());
    auto empty = MaskThumbnails::read_back(thumbnails.render(context(), {}, nullptr, 100, 100, 8, 8), context());
    // No layers is a success with an empty list, not a failed readback.
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());

    std::vector<MaskLayer> many(20, shaped({MaskShape::Whole{}}));
    auto sixteen = MaskThumbnails::read_back(thumbnails.render(context(), many, nullptr, 100, 100, 8, 8), context());
    ASSERT_TRUE(sixteen);
    EXPECT_EQ(sixteen->size(), 16u);

    auto canvas = MaskCanvas::create(context(), 64, 64, 1);
    const std::uint8_t full[] = {255};
    canvas->fill_layer(context(), 0, 1, 1, full);
    // An empty shape selects nothing by itself, so white in the thumbnail can only come from the
    // filled paint slot.
    auto brush = shaped({MaskShape::Empty{}});
    brush.paint_slot = 0;
    auto painted = MaskThumbnails::read_back(thumbnails.render(context(), {brush}, canvas, 64, 64, 8, 8), context());
    ASSERT_TRUE(painted);
    // Element 27 is row 3, column 3 of the 8 × 8 image.
    EXPECT_EQ((*painted)[0][27], 255);
}

TEST(MaskThumbnailSize, SeventyTwoOnTheLongSide) {
    // 4000 · 72 / 6000 = 48. In the last case 10 · 72 / 10000 is 0.07, and the short side is
    // raised to 1.
    EXPECT_EQ(thumbnail_size(6000, 4000), std::make_pair(72u, 48u));
    EXPECT_EQ(thumbnail_size(4000, 6000), std::make_pair(48u, 72u));
    EXPECT_EQ(thumbnail_size(10000, 10), std::make_pair(72u, 1u));
}

}  // namespace mask_thumbnails_test
}  // namespace irisel::shaders
