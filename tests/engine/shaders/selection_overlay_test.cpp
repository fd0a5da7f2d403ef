// The selection overlay on lavapipe: red tint by weight, untouched where unselected, the dashed
// border on the 50 % contour, and when a redraw is needed.
#include <gtest/gtest.h>

#include <array>

#include "engine/shaders/selection_overlay.hpp"
#include "../gpu_fixture.hpp"

namespace irisel::shaders {
namespace selection_overlay_test {

using irisel::testing::GpuTest;
using vantrel_core::edit::MaskShape;

// Rows of 64 × 4 = 256 bytes lie back to back in the read-back, and at() indexes on that. With a
// size whose rows need padding, the copy's row stride and the index in at() have to change
// together.
constexpr std::uint32_t kSize = 64;  // 64 × 4 bytes: rows need no padding

class SelectionOverlayTest : public GpuTest {
protected:
    // The overlay drawn over a grey viewport; the pixels as RGBA bytes.
    std::vector<std::byte> drawn(SelectionOverlay& overlay) {
        // It is a render attachment for the clear and the overlay, and a copy source for the
        // read-back.
        auto target = device().create_texture({"viewport",
                                                {kSize, kSize, 1},
                                                1,
                                                1,
                                                gpu::TextureDimension::d2,
                                                gpu::TextureFormat::rgba8unorm,
                                                gpu::TextureUsage::copy_src | gpu::TextureUsage::render_attachment});
        auto pixels = device().create_buffer(
            {"pixels", kSize * kSize * 4, gpu::BufferUsage::copy_src | gpu::BufferUsage::copy_dst, false});
        auto encoder = device().create_command_encoder("overlay_test");
        {
            // The grey goes down in a pass of its own, before the overlay is recorded into the
            // same encoder. 0.5 is stored as 128 in an 8-bit channel, the grey that the tests
            // compare with.
            auto pass = encoder.begin_render_pass({"clear", target.create_view(), gpu::LoadOp::clear, {0.5, 0.5, 0.5, 1.0}});
            pass.end();
        }
        overlay.draw(context(), encoder, {target, kSize, kSize, display::View{}, kSize, kSize});
        encoder.copy_texture_to_buffer({target, 0, {}}, pixels, {0, kSize * 4, kSize}, {kSize, kSize, 1});
        queue().submit(encoder.finish());
        return read_buffer(pixels);
    }

    static std::array<int, 4> at(const std::vector<std::byte>& image, std::uint32_t x, std::uint32_t y) {
        const auto* p = image.data() + (std::size_t{y} * kSize + x) * 4;
        return {int(p[0]), int(p[1]), int(p[2]), int(p[3])};
    }
};

// The weight falls from left to right across the full width, so the 50 % contour is the vertical
// line at x = 0.5 × 64 = 32.
SelectionParameters left_half(bool outline) {
    MaskLayer layer;
    layer.shape = {MaskShape::Linear{{0.0f, 0.5f}, {1.0f, 0.5f}}};  // selected on the left
    layer.opacity = 0.2f;  // the overlay shows the selection, not its strength
    SelectionParameters p;
    p.layer = layer;
    p.outline = outline;
    return p;
}

TEST_F(SelectionOverlayTest, TintsOnlyTheSelection) {
    SelectionOverlay overlay(context());
    const std::array<int, 4> grey{128, 128, 128, 255};
    EXPECT_EQ(at(drawn(overlay), 2, 10), grey);  // no layer selected: nothing drawn

    // update() tells whether a redraw is needed: yes when the layer first arrives, no when the
    // same parameters come again.
    EXPECT_TRUE(overlay.update(context(), left_half(false)));
    EXPECT_FALSE(overlay.update(context(), left_half(false)));
    const auto image = drawn(overlay);
    const auto selected = at(image, 1, 30);  // weight ≈ 1: half the red over grey
    // Half tint over half grey gives red 0.725 × 255 ≈ 185, green 0.36 × 255 ≈ 92 and blue 0.39 ×
    // 255 ≈ 99. The margin of 3 leaves room for a weight slightly below 1 at x = 1.
    EXPECT_NEAR(selected[0], (0.5 * 0.95 + 0.5 * 0.5) * 255, 3);
    EXPECT_NEAR(selected[1], (0.5 * 0.22 + 0.5 * 0.5) * 255, 3);
    EXPECT_NEAR(selected[2], (0.5 * 0.28 + 0.5 * 0.5) * 255, 3);
    EXPECT_EQ(at(image, 63, 30), grey);
    // Blending must leave the viewport opaque, in tinted and untinted pixels alike.
    for (std::uint32_t y = 0; y < kSize; ++y)
        for (std::uint32_t x = 0; x < kSize; ++x) EXPECT_EQ(at(image, x, y)[3], 255);
}

TEST_F(SelectionOverlayTest, DashedBorderOnTheHalfContour) {
    SelectionOverlay overlay(context());
    ASSERT_TRUE(overlay.update(context(), left_half(true)));
    const auto image = drawn(overlay);
    const std::array<int, 4> white{255, 255, 255, 255}, black{0, 0, 0, 255};
    int whites = 0, blacks = 0;
    for (std::uint32_t y = 0; y < kSize; ++y) {
        int on_border = 0;
        for (std::uint32_t x = 0; x < kSize; ++x) {
            const auto p = at(image, x, y);
            // Tint and grey never reach pure white or black, so an exact match picks out the
            // border pixels.
            if (p != white && p != black) continue;
            EXPECT_NEAR(x, 32, 2) << "border pixel away from the contour at " << x << ", " << y;
            ++on_border;
            (p == white ? whites : blacks)++;
        }
        // Dashes alternate between white and black instead of leaving gaps, so no row may lack a
        // border pixel.
        EXPECT_GE(on_border, 1) << "row " << y;
    }
    EXPECT_GT(whites, 0);
    EXPECT_GT(blacks, 0);

    // The outline going away and then the layer going away each need a redraw. The last call has
    // no layer, as the one before it, and needs none.
    EXPECT_TRUE(overlay.update(context(), left_half(false)));
    EXPECT_TRUE(overlay.update(context(), SelectionParameters{}));
    EXPECT_FALSE(overlay.update(context(), SelectionParameters{.outline = false}));
}

}  // namespace selection_overlay_test
}  // namespace irisel::shaders
