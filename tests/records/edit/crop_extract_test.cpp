/*
 * Cuts small synthetic images with crop::extract and checks size, layout and pixel values. Without
 * a turn or an angle, pixels are copied directly and the source layout is kept; otherwise each
 * output pixel is mapped back into the source and sampled bilinearly, with the edge repeated
 * outside. ramp8 writes pixel coordinates into the colours, so a pixel read through px8 reveals
 * where it came from. The remaining tests cover rounding, thread count, and sizes that are huge or
 * zero.
 */
#include "records/edit/crop/extract.hpp"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <cmath>
#include <new>

namespace edit = vantrel_core::edit;
namespace crop = vantrel_core::edit::crop;
namespace image = vantrel_core::image;

namespace crop_extract_test {

// The image size held by the crop is given separately from the source's own size, so tests can
// make the two differ.
edit::Crop make_crop(edit::Rect rect, float iw, float ih, std::uint8_t quarter = 0, float straighten = 0.0f) {
    edit::Crop c;
    c.rect = rect;
    c.image = {iw, ih};
    c.quarter = quarter;
    c.straighten = straighten;
    return c;
}

// An 8-bit RGBA image whose pixel (x, y) is (x, y, x + y, 255), wrapped to 8 bits.
image::Image ramp8(std::uint32_t w, std::uint32_t h) {
    // Widening before the multiplication keeps the size from wrapping in 32 bits.
    std::vector<std::uint8_t> s(std::size_t{w} * h * 4);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t* p = s.data() + (std::size_t{y} * w + x) * 4;
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x + y);
            p[3] = 255;
        }
    return image::Image::rgba8(w, h, std::move(s));
}

std::array<std::uint8_t, 4> px8(const image::Image& img, std::uint32_t x, std::uint32_t y) {
    const auto& s = img.as<std::uint8_t>();
    const std::size_t n = image::channels(img.layout);
    const std::size_t at = (std::size_t{y} * img.width + x) * n;
    // Starting from opaque alpha lets a three-channel pixel compare equal to its four-channel
    // counterpart.
    std::array<std::uint8_t, 4> out{0, 0, 0, 255};
    for (std::size_t i = 0; i < n; ++i) out[i] = s[at + i];
    return out;
}

TEST(CropExtract, StraightPathCopiesPixels) {
    const image::Image src = ramp8(100, 50);
    struct Case {
        edit::Rect rect;
        std::uint32_t left, top, width, height;
    };
    const Case cases[] = {
        {{10.5f, 0.0f, 20.4f, 5.0f}, 11, 0, 9, 5},
        {{-3.0f, 0.0f, 20.4f, 5.0f}, 0, 0, 20, 5},
        {{30.0f, 10.0f, 30.0f, 4.0f}, 30, 10, 1, 1},      // x1 not beyond x0: one pixel
        {{90.0f, 45.0f, 250.0f, 80.0f}, 90, 45, 10, 5},   // stops at the image's width
        {{120.0f, 0.0f, 130.0f, 5.0f}, 100, 0, 0, 5},     // starts beyond the right edge
        {{2.5f, -2.5f, 4.5f, 1.5f}, 3, 0, 2, 2},          // halves away from zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rect.x0 << "," << c.rect.y0 << "," << c.rect.x1 << "," << c.rect.y1);
        const image::Image out = crop::extract(make_crop(c.rect, 100.0f, 50.0f), src);
        ASSERT_EQ(out.width, c.width);
        ASSERT_EQ(out.height, c.height);
        EXPECT_EQ(out.layout, image::Layout::Rgba8);
        // A crop starting beyond the right edge has width 0, so it has no corner pixels to
        // compare.
        if (out.width > 0) {
            EXPECT_EQ(px8(out, 0, 0), px8(src, c.left, c.top));
            EXPECT_EQ(px8(out, out.width - 1, out.height - 1), px8(src, c.left + c.width - 1, c.top + c.height - 1));
        }
    }
    // The crop's image may be larger than the input: the input's own edge cuts too.
    const image::Image small = ramp8(50, 20);
    // The crop alone would allow 50 columns and 30 rows, but the source ends at 50 by 20, which
    // leaves 10 by 10.
    const image::Image cut = crop::extract(make_crop({40.0f, 10.0f, 90.0f, 40.0f}, 100.0f, 50.0f), small);
    EXPECT_EQ(cut.width, 10u);
    EXPECT_EQ(cut.height, 10u);
}

TEST(CropExtract, PathAndLayoutChoice) {
    image::Image rgb = image::Image::blank(4, 4, image::Layout::Rgb8);
    rgb.as<std::uint8_t>()[0] = 9;
    const edit::Rect whole{0.0f, 0.0f, 4.0f, 4.0f};
    // Negative zero compares equal to zero, so this still takes the direct copy and stays Rgb8.
    const image::Image straight = crop::extract(make_crop(whole, 4, 4, 0, -0.0f), rgb);
    EXPECT_EQ(straight.layout, image::Layout::Rgb8);
    EXPECT_EQ(straight, rgb);
    // However small, a non-zero angle selects sampling, which gives 8-bit output an alpha channel;
    // the position hardly shifts, so the first value is still 9.
    const image::Image turned = crop::extract(make_crop(whole, 4, 4, 0, 0.0001f), rgb);
    EXPECT_EQ(turned.layout, image::Layout::Rgba8);
    EXPECT_EQ(px8(turned, 0, 0), (std::array<std::uint8_t, 4>{9, 0, 0, 255}));
    // NaN is not equal to zero, so it also ends up on the sampling path, and the output size still
    // has to come from the rect alone.
    const image::Image nan = crop::extract(make_crop(whole, 4, 4, 0, std::nanf("")), rgb);
    EXPECT_EQ(nan.layout, image::Layout::Rgba8);
    EXPECT_EQ(nan.width, 4u);

    const image::Image deep = image::Image::blank(4, 4, image::Layout::Rgba16);
    EXPECT_EQ(crop::extract(make_crop(whole, 4, 4), deep).layout, image::Layout::Rgba16);
    EXPECT_EQ(crop::extract(make_crop(whole, 4, 4, 1), deep).layout, image::Layout::Rgba16);
}

TEST(CropExtract, HalfTurnMirrorsThePixels) {
    const image::Image src = ramp8(4, 2);
    // Two quarter turns exchange opposite corners: output (0, 0) shows source (3, 1).
    const image::Image out = crop::extract(make_crop({0.0f, 0.0f, 4.0f, 2.0f}, 4, 2, 2), src);
    ASSERT_EQ(out.width, 4u);
    ASSERT_EQ(out.height, 2u);
    for (std::uint32_t y = 0; y < 2; ++y)
        for (std::uint32_t x = 0; x < 4; ++x) EXPECT_EQ(px8(out, x, y), px8(src, 3 - x, 1 - y)) << x << "," << y;
}

TEST(CropExtract, StraightenedSamplingPosition) {
    // Red and green grow by 60 per pixel, so bilinear sampling shows the position exactly.
    std::vector<std::uint16_t> s(1000 * 500 * 4);
    for (std::uint32_t y = 0; y < 500; ++y)
        for (std::uint32_t x = 0; x < 1000; ++x) {
            std::uint16_t* p = s.data() + (std::size_t{y} * 1000 + x) * 4;
            // The largest value is 999 * 60 = 59940, so the ramp fits into 16 bits without
            // wrapping.
            p[0] = static_cast<std::uint16_t>(x * 60);
            p[1] = static_cast<std::uint16_t>(y * 60);
            p[3] = 65535;
        }
    const image::Image src = image::Image::rgba16(1000, 500, std::move(s));
    const image::Image out = crop::extract(make_crop({100.0f, 50.0f, 500.0f, 350.0f}, 1000, 500, 0, 5.0f), src);
    ASSERT_EQ(out.width, 400u);
    ASSERT_EQ(out.height, 300u);
    ASSERT_EQ(out.layout, image::Layout::Rgba16);
    const auto& o = out.as<std::uint16_t>();
    // The centre of output pixel (0, 0) is (100.5, 50.5), which lies (-399.5, -199.5) from the
    // image centre (500, 250). Turned back by 5 degrees, that offset becomes about (-415.37,
    // -163.92), so the sample sits at (84.63, 86.08). Taking off half a pixel gives the sampling
    // indices 84.1326 and 85.5779.
    EXPECT_EQ(o[0], std::lround(84.1326 * 60));  // 5048
    EXPECT_EQ(o[1], std::lround(85.5779 * 60));  // 5135
    EXPECT_EQ(o[3], 65535);
}

TEST(CropExtract, SixteenBitHalfwayRoundsAwayFromZero) {
    // Halfway between 65535 and 0 lies 32767.5, which has to become 32768; plain truncation would
    // give 32767. Alpha is blended like the colours.
    const image::Image src = image::Image::rgba16(2, 1, {65535, 65535, 65535, 65535, 0, 0, 0, 0});
    // Half a turn about (1, 0.5): output pixel (0, 0) lands at source x = 0.5.
    const image::Image out = crop::extract(make_crop({0.5f, 0.0f, 1.5f, 1.0f}, 2, 1, 2), src);
    ASSERT_EQ(out.width, 1u);
    EXPECT_EQ(out.as<std::uint16_t>(), (std::vector<std::uint16_t>{32768, 32768, 32768, 32768}));

    // The row worker on its own gives the same.
    std::vector<std::uint16_t> row(4);
    crop::extract_rows_16(0, row, make_crop({0.5f, 0.0f, 1.5f, 1.0f}, 2, 1, 2), 1, src.as<std::uint16_t>(), 2, 1);
    EXPECT_EQ(row, out.as<std::uint16_t>());
}

TEST(CropExtract, OutsideTheImageRepeatsTheEdge) {
    std::vector<std::uint8_t> s;
    // With one uniform colour, blending neighbours changes nothing, so black or transparent fill
    // from outside the image would show up at once.
    for (int i = 0; i < 6 * 5; ++i) s.insert(s.end(), {10, 20, 30, 200});
    const image::Image src = image::Image::rgba8(6, 5, s);
    // When sampling, the rect is not cut to the image: -20 to 30 gives all 50 columns, most of
    // them outside the 6 pixel wide source.
    const image::Image out = crop::extract(make_crop({-20.0f, -20.0f, 30.0f, 25.0f}, 6, 5, 1, 30.0f), src);
    ASSERT_EQ(out.width, 50u);
    for (std::uint32_t y = 0; y < out.height; ++y)
        for (std::uint32_t x = 0; x < out.width; ++x) ASSERT_EQ(px8(out, x, y), (std::array<std::uint8_t, 4>{10, 20, 30, 200}));

    const image::Image one = image::Image::rgba8(1, 1, {1, 2, 3, 4});
    const image::Image spread = crop::extract(make_crop({0.0f, 0.0f, 3.0f, 2.0f}, 1, 1, 3, 12.0f), one);
    ASSERT_EQ(spread.width, 3u);
    for (std::uint32_t y = 0; y < 2; ++y)
        for (std::uint32_t x = 0; x < 3; ++x) EXPECT_EQ(px8(spread, x, y), (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
}

TEST(CropExtract, ResultDoesNotDependOnThreads) {
    const image::Image src = ramp8(300, 200);
    const edit::Crop c = make_crop({20.3f, 10.7f, 260.2f, 190.9f}, 300, 200, 1, 7.3f);
    image::Image one;
    {
        // The limit lasts as long as this object lives, so the inner scope ends it before the
        // comparison run below uses the default number of threads.
        tbb::global_control single(tbb::global_control::max_allowed_parallelism, 1);
        one = crop::extract(c, src);
    }
    EXPECT_EQ(crop::extract(c, src), one);
}

TEST(CropExtract, AbsurdSizesNeverWrap) {
    const image::Image src = ramp8(4, 4);
    // The angle matters here, because the direct copy would cut the rect down to the image. On the
    // sampling path the huge size must reach the allocation as a failure instead of wrapping to a
    // small buffer.
    EXPECT_THROW(crop::extract(make_crop({0.0f, 0.0f, 1e30f, 1e30f}, 4, 4, 0, 1.0f), src), std::bad_alloc);
    // An empty source gives zeros rather than reading outside it.
    const image::Image none = image::Image::rgba8(0, 0, {});
    // The quarter turn selects sampling; 2 by 2 pixels of 4 channels give 16 zero bytes, alpha
    // included.
    const image::Image out = crop::extract(make_crop({0.0f, 0.0f, 2.0f, 2.0f}, 0, 0, 1), none);
    EXPECT_EQ(out.as<std::uint8_t>(), std::vector<std::uint8_t>(16, 0));
}

}  // namespace crop_extract_test
