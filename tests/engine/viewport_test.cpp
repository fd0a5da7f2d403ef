/*
 * Draws small known images through a Viewport on the GPU and compares the pixels read back. The
 * usual path is to upload a picture, make the viewport's targets for it, draw with an offset,
 * scale and angle, and copy the returned texture back. The tests cover tile seams, rotation,
 * clipping marks, colour spaces and the alternation between two targets, and one checks that a
 * bare render pass clears its attachment.
 */
#include "engine/display/viewport.hpp"

#include <cmath>

#include "engine/buffer/input_buffer.hpp"
#include "gpu_fixture.hpp"

namespace irisel::display {
namespace viewport_test {

using testing::GpuTest;

TEST(ViewportTaps, ByScale) {
    // The pairs fit half the scale rounded up and capped at 4, with 0 for scales up to 0.5: 2.1
    // gives 2, and 9.0 stays at 4 where rounding alone would give 5.
    const std::pair<float, std::uint32_t> cases[] = {{0.25f, 0}, {0.5f, 0}, {0.5001f, 1}, {2.0f, 1},
                                                     {2.1f, 2},  {7.9f, 4}, {9.0f, 4}};
    for (auto [scale, taps] : cases) EXPECT_EQ(taps_for(scale), taps) << scale;
}

class ViewportTest : public GpuTest {
protected:
    // Makes misplaced pixels show up. Red changes with each step in x or y but wraps at 256, while
    // green rises every 9 columns and reaches only 227 at a width of 2049, so it tells the repeats
    // of red apart.
    static RgbaImage8 pattern(std::uint32_t w, std::uint32_t h) {
        RgbaImage8 image(w, h);
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x) {
                auto* p = &image.samples[(std::size_t{y} * w + x) * 4];
                p[0] = static_cast<std::uint8_t>(x * 3 + y);
                p[1] = static_cast<std::uint8_t>(x / 9);
                p[2] = static_cast<std::uint8_t>(200 - y * 20);
                p[3] = 255;
            }
        return image;
    }
    static pipeline::Image upload(const RgbaImage8& image) {
        auto b = buffer::InputBuffer::from_image(context(), image);
        EXPECT_TRUE(b);
        return std::make_shared<buffer::InputBuffer>(std::move(*b));
    }
    static RgbaImage8 read(const gpu::Texture& texture) {
        auto image = readback::copy_texture_to_buffer(context(), texture);
        EXPECT_TRUE(image);
        return *image;
    }
    // Points into the image's own samples, so the image must outlive the pointer.
    static const std::uint8_t* at(const RgbaImage8& image, std::uint32_t x, std::uint32_t y) {
        return &image.samples[(std::size_t{y} * image.width + x) * 4];
    }
};

TEST_F(ViewportTest, OneToOneAcrossTilesWithTransparentSurround) {
    // One column more than 2048 leaves a second tile a single pixel wide, which puts a seam inside
    // the picture.
    const auto source = pattern(2049, 4);
    auto image = upload(source);
    auto viewport = Viewport::ensure_target(context(), image);
    // Shifted by (-3, -1): the image sits at (3, 1) in a larger viewport.
    auto drawn = read(viewport.draw(context(), 2060, 7, {-3, -1, 1, 0}, OutputSpace::srgb, OutputSpace::srgb, false));
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 2049; ++x)
            for (int c = 0; c < 4; ++c)
                ASSERT_NEAR(at(drawn, x + 3, y + 1)[c], at(source, x, y)[c], 1) << x << "," << y << "," << c;
    // Besides two viewport corners, these lie just outside the image: x = 2 is left of its start
    // at 3, x = 2052 is 3 + 2049, and y = 5 is 1 + 4.
    for (auto [x, y] : {std::pair{0u, 0u}, {2u, 2u}, {2052u, 2u}, {10u, 5u}, {2059u, 6u}})
        for (int c = 0; c < 4; ++c) EXPECT_EQ(at(drawn, x, y)[c], 0) << x << "," << y;
}

TEST_F(ViewportTest, RotationTurnsAboutTheCentreAndLeavesCornersEmpty) {
    const auto source = pattern(64, 64);
    auto image = upload(source);
    auto viewport = Viewport::ensure_target(context(), image);
    // Nearest texel (scale 0.5); a half turn.
    auto half = read(viewport.draw(context(), 128, 128, {0, 0, 0.5f, 3.14159265f}, OutputSpace::srgb,
                                   OutputSpace::srgb, false));
    // At scale 0.5 the 64-pixel image fills the 128-pixel viewport, and a half turn swaps opposite
    // corners.
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(at(half, 0, 0)[c], at(source, 63, 63)[c]);
        EXPECT_EQ(at(half, 127, 127)[c], at(source, 0, 0)[c]);
    }
    auto eighth = read(viewport.draw(context(), 128, 128, {0, 0, 0.5f, 0.7853982f}, OutputSpace::srgb,
                                     OutputSpace::srgb, false));
    // A corner is about 90 pixels from the centre, but after an eighth turn the square reaches
    // only 64 in that direction, so the corner stays transparent.
    EXPECT_EQ(at(eighth, 0, 0)[3], 0);
    EXPECT_EQ(at(eighth, 127, 127)[3], 0);
    EXPECT_EQ(at(eighth, 64, 64)[3], 255);
}

TEST_F(ViewportTest, ClippingWarningsMarkOnlyOpaquePixels) {
    // White, black, mid grey and a fully transparent black. The last has the same colour as the
    // second, so only its alpha keeps it from being marked.
    RgbaImage8 source(4, 1, {255, 255, 255, 255, 0, 0, 0, 255, 128, 128, 128, 255, 0, 0, 0, 0});
    auto image = upload(source);
    auto viewport = Viewport::ensure_target(context(), image);
    // Scale 0.5: each texel covers 2 × 2 viewport pixels.
    auto drawn = read(viewport.draw(context(), 8, 2, {0, 0, 0.5f, 0}, OutputSpace::srgb, OutputSpace::srgb, true));
    const std::uint8_t white[] = {255, 41, 41, 255}, black[] = {41, 107, 255, 255};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(at(drawn, 0, 0)[c], white[c]);
        EXPECT_EQ(at(drawn, 2, 1)[c], black[c]);
        EXPECT_EQ(at(drawn, 7, 0)[c], 0);  // transparent: never marked
    }
    // Viewport columns 4 and 5 show the grey texel, which is not clipped and keeps its colour.
    EXPECT_NEAR(at(drawn, 4, 0)[0], 128, 1);
}

TEST_F(ViewportTest, P3GamutOnAP3DisplayAndResizeResetsTheAlternation) {
    RgbaImage8 source(1, 1, {0, 255, 0, 255});
    auto image = upload(source);
    auto viewport = Viewport::ensure_target(context(), image);
    auto a = viewport.draw(context(), 1, 1, {0, 0, 0.5f, 0}, OutputSpace::display_p3, OutputSpace::display_p3, false);
    EXPECT_EQ(viewport.next_target(), 1u);
    auto b = viewport.draw(context(), 1, 1, {0, 0, 0.5f, 0}, OutputSpace::display_p3, OutputSpace::display_p3, false);
    // Consecutive draws return different textures, so the result of the first is not overwritten
    // by the second.
    EXPECT_NE(a.state(), b.state());
    EXPECT_EQ(viewport.next_target(), 0u);
    auto p3 = read(b);
    // Pure sRGB green lies inside the P3 gamut, so in P3 coordinates it needs some red and blue
    // and slightly less than full green.
    EXPECT_EQ(at(p3, 0, 0)[0], 117);
    EXPECT_EQ(at(p3, 0, 0)[1], 251);
    EXPECT_EQ(at(p3, 0, 0)[2], 76);
    // Moves the next target on to 1, so that the reset by the following resize can be seen.
    viewport.draw(context(), 1, 1, {0, 0, 0.5f, 0}, OutputSpace::srgb, OutputSpace::srgb, false);
    // A width of 0 is raised to 1. The new size restarts at target 0 and leaves 1 as next; without
    // the reset this draw would have used target 1 and left 0.
    auto resized = viewport.draw(context(), 0, 3, {0, 0, 0.5f, 0}, OutputSpace::srgb, OutputSpace::srgb, false);
    EXPECT_EQ(resized.width(), 1u);
    EXPECT_EQ(resized.height(), 3u);
    EXPECT_EQ(viewport.next_target(), 1u);
    EXPECT_EQ(viewport.targets()[0].texture.state(), resized.state());
}

TEST_F(ViewportTest, ARenderPassClearsItsAttachment) {
    auto texture = device().create_texture({"clear_target", {5, 3, 1}, 1, 1, gpu::TextureDimension::d2,
                                            gpu::TextureFormat::rgba8unorm,
                                            gpu::TextureUsage::render_attachment | gpu::TextureUsage::copy_src |
                                                gpu::TextureUsage::copy_dst});
    // Fills the texture with 7s first, so the clear has something to replace.
    std::vector<std::uint8_t> ones(5 * 3 * 4, 7);
    queue().write_texture({texture, 0, {}}, std::as_bytes(std::span(ones)), {0, 20, 3}, {5, 3, 1});
    auto encoder = device().create_command_encoder("clear");
    const gpu::RenderPassColorAttachment attachments[] = {{texture.create_view(), {1, 0, 0.5, 1}}};
    auto pass = encoder.begin_render_pass("clear", attachments);
    // Nothing is drawn: beginning and ending the pass is enough to apply the clear colour.
    pass.end();
    queue().submit(encoder.finish());
    auto image = read(texture);
    for (std::size_t i = 0; i < 15; ++i) {
        EXPECT_EQ(image.samples[i * 4], 255);
        EXPECT_EQ(image.samples[i * 4 + 1], 0);
        // 0.5 × 255 is 127.5, which may round either way, hence the tolerance of 1.
        EXPECT_NEAR(image.samples[i * 4 + 2], 128, 1);
        EXPECT_EQ(image.samples[i * 4 + 3], 255);
    }
}

}  // namespace viewport_test
}  // namespace irisel::display
