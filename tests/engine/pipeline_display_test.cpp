#include "engine/pipeline/pipeline.hpp"

#include "gpu_fixture.hpp"
#include "pipeline_helpers.hpp"

namespace irisel::pipeline {
namespace pipeline_display_test {

using testing::GpuTest;

class PipelineDisplayTest : public GpuTest {
protected:
    static Pipeline make(std::uint32_t w, std::uint32_t h) {
        RgbaImage8 image(w, h);
        for (std::size_t i = 0; i < image.samples.size(); ++i) image.samples[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : 100);
        auto p = Pipeline::from_image(context(), image);
        EXPECT_TRUE(p);
        return std::move(*p);
    }
};

TEST_F(PipelineDisplayTest, PreviewResolutionIsLimitedAndKept) {
    auto p = make(2049, 4);
    p.set_preview_size(std::pair{5000u, 10u});
    EXPECT_EQ(p.preview_size(), (std::pair{2049u, 4u}));
    EXPECT_EQ(p.display_path(), Pipeline::DisplayPath::preview);
    p.set_preview_size(std::pair{512u, 1u});
    Pipeline* chain = &p.preview_chain();
    p.set_preview_size(std::pair{512u, 1u});
    EXPECT_EQ(&p.preview_chain(), chain);
    p.set_preview_size(std::pair{0u, 3u});
    EXPECT_FALSE(p.preview_size());
    EXPECT_EQ(p.display_path(), Pipeline::DisplayPath::full);
}

TEST_F(PipelineDisplayTest, ThePreviewChainIsShownWhenTheViewIsCoarseEnough) {
    auto p = make(2048, 8);
    p.set_preview_size(std::pair{512u, 2u});  // f = 4
    auto texture = p.render_display_frame(100, 20, {0, 0, 3.996f, 0});
    EXPECT_EQ(p.display_path(), Pipeline::DisplayPath::preview);
    EXPECT_EQ(texture.format(), gpu::TextureFormat::rgba8unorm);
    EXPECT_EQ(texture.width(), 100u);
    p.render_display_frame(100, 20, {0, 0, 3.99f, 0});
    EXPECT_EQ(p.display_path(), Pipeline::DisplayPath::full);
    p.set_preview_allowance(2);
    p.render_display_frame(100, 20, {0, 0, 1.998f, 0});
    EXPECT_EQ(p.display_path(), Pipeline::DisplayPath::preview);
    // The histogram is counted on the preview chain while it is shown.
    auto histogram = p.render_histogram(64, 32, false);
    EXPECT_EQ(histogram.width(), 64u);
    EXPECT_FALSE(p.histogram());
    ASSERT_TRUE(p.preview_chain().histogram());

    // The preview shows the downscaled photo through the output transform.
    p.set_preview_allowance(1);
    auto drawn = readback::copy_texture_to_buffer(context(), p.render_display_frame(4, 2, {0, 0, 4, 0}));
    ASSERT_TRUE(drawn);
    EXPECT_NEAR(drawn->samples[0], 100, 1);
    EXPECT_EQ(drawn->samples[3], 255);
}

struct CountingOverlay : display::ViewportOverlay {
    int* draws;
    display::OverlayFrame last;
    explicit CountingOverlay(int* d) : draws(d) {}
    std::type_index type() const override { return typeid(CountingOverlay); }
    void draw(const GpuContext&, gpu::CommandEncoder&, const display::OverlayFrame& frame) override {
        ++*draws;
        last = frame;
    }
    std::any as_any() override { return this; }
};

TEST_F(PipelineDisplayTest, TheOverlayIsDrawnOnceInFullResolutionCoordinates) {
    auto p = make(2048, 8);
    int draws = 0;
    auto overlay = std::make_unique<CountingOverlay>(&draws);
    auto* seen = overlay.get();
    p.set_overlay(std::move(overlay));
    p.set_preview_size(std::pair{512u, 2u});
    auto texture = p.render_display_frame(30, 10, {8, 0, 4, 0});
    EXPECT_EQ(p.display_path(), Pipeline::DisplayPath::preview);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(seen->last.target.state(), texture.state());
    EXPECT_EQ(seen->last.image_width, 2048u);
    EXPECT_EQ(seen->last.view.scale, 4.0f);
    EXPECT_EQ(seen->last.width, 30u);
}

TEST_F(PipelineDisplayTest, DisplayModeReachesTheChains) {
    auto p = make(64, 64);
    p.set_preview_size(std::pair{16u, 16u});
    p.preview_chain();
    p.set_display_mode(OutputSpace::display_p3, OutputSpace::srgb);
    EXPECT_EQ(p.preview_chain().display_output(), (display::OutputTransform{OutputSpace::display_p3, OutputSpace::srgb}));
    EXPECT_FALSE(p.prerender_preview());  // no stages: always up to date
}

TEST_F(PipelineDisplayTest, WhileOutOfDateTheVisibleWindowIsRenderedAtScreenResolution) {
    auto p = make(2048, 8);
    p.add_modifier(modifier<testing::Shift<0>>());
    p.set_preview_size(std::pair{512u, 2u});
    p.render_display_frame(64, 8, {0, 0, 4, 0});  // preview
    p.set_parameters(testing::ShiftParameters<0>{2.0f, 0, 0});
    p.render_display_frame(64, 8, {100, 0, 1, 0});
    ASSERT_EQ(p.display_path(), Pipeline::DisplayPath::window);
    Pipeline* window = p.window_chain();
    ASSERT_TRUE(window);
    // At 1:1 or closer the window is copied at full resolution (v = 1).
    EXPECT_EQ(window->input()->size, (buffer::ImageSize{2048, 8}));
    EXPECT_LT(window->input()->tiles[0].width(), 2048u);
    // Moving inside the stored window reuses it; crossing a power of √2 rebuilds it.
    p.render_display_frame(64, 8, {101, 0, 1, 0});
    EXPECT_EQ(p.window_chain(), window);
    p.render_display_frame(64, 8, {100, 0, 1.5f, 0});
    EXPECT_NE(p.window_chain(), window);
    EXPECT_EQ(p.window_chain()->input()->size, (buffer::ImageSize{1448, 6}));
    // The window chain applies the new parameters: 100 doubled, in linear light.
    auto drawn = readback::copy_texture_to_buffer(context(), p.render_display_frame(4, 2, {200, 0, 1.5f, 0}));
    ASSERT_TRUE(drawn);
    EXPECT_GT(drawn->samples[0], 130);
    EXPECT_TRUE(p.prerender_preview());
    p.render_display_frame(4, 2, {200, 0, 1.5f, 0});
    EXPECT_EQ(p.display_path(), Pipeline::DisplayPath::full);
}

TEST_F(PipelineDisplayTest, ARenderAheadThatWasWithdrawnIsMadeAgain) {
    const auto shifted = [] {
        auto p = make(2049, 4);
        p.add_modifier(modifier<testing::Shift<0>>());
        p.set_preview_size(std::pair{512u, 1u});
        p.set_parameters(testing::ShiftParameters<0>{2.0f, 0, 0});
        return p;
    };
    auto whole = shifted();
    ASSERT_TRUE(whole.prerender_preview());
    const auto expected = testing::read_floats(context(), *whole.render(true).image);

    // One command a slice: the render ahead is still under way when it is withdrawn.
    device().set_slice_budget(std::chrono::nanoseconds(1));
    struct Budget {
        ~Budget() { device().set_slice_budget(std::chrono::milliseconds(8)); }
    } restore;
    auto p = shifted();
    ASSERT_TRUE(p.prerender_preview());
    ASSERT_TRUE(device().has_sliced_work());
    ASSERT_TRUE(device().withdraw_sliced_work());
    // A wait sends what is left at once.
    device().poll(true);
    EXPECT_FALSE(p.is_up_to_date());
    EXPECT_TRUE(p.prerender_preview());
    device().poll(true);
    EXPECT_TRUE(p.is_up_to_date());
    EXPECT_EQ(testing::read_floats(context(), *p.render(true).image), expected);
}

TEST_F(PipelineDisplayTest, TheWindowPathTurnsThePhotoAboutItsCentreAtEveryZoom) {
    // A smooth picture two tiles wide, shown through the window chain while a parameter changes
    // and through the full chain: both draw the same view, the window chain holding only the
    // visible part. Quarter turns and straightening, at 4:1, 1:1 and zoomed out.
    constexpr std::uint32_t w = 2100, h = 300, vw = 120, vh = 80;
    RgbaImage8 image(w, h);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t* px = &image.samples[(std::size_t{y} * w + x) * 4];
            px[0] = static_cast<std::uint8_t>(x * 255 / (w - 1));
            px[1] = static_cast<std::uint8_t>(y * 255 / (h - 1));
            px[2] = static_cast<std::uint8_t>(128 + 100 * std::sin(x * 0.01f));
            px[3] = 255;
        }
    auto windowed = Pipeline::from_image(context(), image);
    auto full = Pipeline::from_image(context(), image);
    ASSERT_TRUE(windowed && full);
    windowed->set_preview_size(std::pair{w / 4, h / 4});
    for (auto* p : {&*windowed, &*full}) p->add_modifier(modifier<testing::Shift<0>>());

    struct Case {
        float angle, scale;
        int tolerance;  // levels of 255: bilinear taps of a scaled-down window against the full image
    } cases[] = {
        {1.5707964f, 1, 1},   {-1.5707964f, 0.25f, 1}, {0.05f, 1, 1},  {-0.12f, 0.25f, 1},
        {1.6207964f, 1, 1},   {3.1415927f, 1, 1},      {0.05f, 2.5f, 2}, {1.5707964f, 2.5f, 2},
    };
    float gain = 1.2f;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "angle " << c.angle << " scale " << c.scale);
        gain += 0.05f;
        for (auto* p : {&*windowed, &*full}) p->set_parameters(testing::ShiftParameters<0>{gain, 0, 0});
        // The view's centre on the photo's centre, a little off it.
        const display::View view{w / 2.0f + 37 - vw / 2.0f * c.scale, h / 2.0f - 11 - vh / 2.0f * c.scale, c.scale,
                                 c.angle};
        auto shown = readback::copy_texture_to_buffer(context(), windowed->render_display_frame(vw, vh, view));
        ASSERT_EQ(windowed->display_path(), Pipeline::DisplayPath::window);
        auto expected = readback::copy_texture_to_buffer(context(), full->render_display_frame(vw, vh, view));
        ASSERT_TRUE(shown && expected);
        ASSERT_EQ(shown->samples.size(), expected->samples.size());
        int worst = 0;
        for (std::size_t i = 0; i < shown->samples.size(); ++i)
            worst = std::max(worst, std::abs(int{shown->samples[i]} - int{expected->samples[i]}));
        EXPECT_LE(worst, c.tolerance);
        EXPECT_EQ(expected->samples[3], 255);  // the photo fills the view
    }
}

TEST_F(PipelineDisplayTest, RenderFittingScalesDownOnlyAndKeepsTheColour) {
    auto p = make(2049, 4);
    struct Case {
        std::uint32_t mw, mh, w, h;
    } cases[] = {
        {512, 512, 512, 1},      // s = 4.0020: 2049 / s = 512, 4 / s = 0.9995 → 1
        {4096, 4096, 2049, 4},   // never enlarged
        {0, 0, 1, 1},            // a bound of 0 counts as 1; sides are at least 1
    };
    for (const auto& c : cases) {
        const RgbaImage8 image = p.render_fitting(c.mw, c.mh, OutputSpace::srgb, OutputSpace::srgb);
        EXPECT_EQ(image.width, c.w) << c.mw;
        EXPECT_EQ(image.height, c.h) << c.mw;
        if (c.mw == 0) continue;  // one pixel samples the middle of a 2049-px square: past the 4 rows
        ASSERT_GE(image.samples.size(), 4u);
        EXPECT_NEAR(image.samples[0], 100, 1);
        EXPECT_EQ(image.samples[3], 255);
    }
    const RgbaImage8 by_height = p.render_fitting(4096, 2, OutputSpace::srgb, OutputSpace::srgb);
    EXPECT_EQ(by_height.width, 1025u);  // s = 2: 1024.5 rounds half away from zero
    EXPECT_EQ(by_height.height, 2u);
}

TEST_F(PipelineDisplayTest, RenderCurrentImageFollowsThePreviewSize) {
    auto p = make(2049, 4);
    EXPECT_EQ(p.render_current_image()->width, 2049u);
    p.set_preview_size(std::pair{512u, 1u});
    const auto preview = p.render_current_image();
    EXPECT_EQ(preview->width, p.preview_chain().image_size().width);
    EXPECT_LT(preview->width, 2049u);
}

}  // namespace pipeline_display_test
}  // namespace irisel::pipeline
