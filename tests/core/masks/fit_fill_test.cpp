// A fill is fitted to its mask layer the same way whether it is held as pixels or packed as its
// PNG, and a packed one is fitted holding only a few of its rows. operator new is counted, so this
// is a binary of its own.
#include "support/noise_pixels.hpp"
#include "core/masks/fit_fill.hpp"
#include "records/edit/masks/fill_png.hpp"
#include "support/new_peak.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

namespace edit = vantrel_core::edit;
namespace masks = vantrel_core::edit::masks;

constexpr auto noise = test_support::noise_pixels;

// The grey bytes are encoded as a PNG first and then packed under a budget made for this call, so
// nothing one fill uses up carries over to the next.
edit::Fill packed(std::uint32_t w, std::uint32_t h, const std::vector<std::uint8_t>& grey) {
    std::vector<std::uint8_t> png;
    EXPECT_TRUE(masks::encode_fill_png(png, grey, w, h));
    masks::FillBudget budget;
    return masks::pack_fill_png(std::move(png), w, h, budget).value();
}

// Bilinear at the layer's pixel centres with the edges repeated, written out plainly.
std::vector<std::uint8_t> reference(const std::vector<std::uint8_t>& grey, std::uint32_t fw, std::uint32_t fh,
                                    std::uint32_t w, std::uint32_t h) {
    // For one axis, finds the source sample at or before the output centre and the weight of the
    // one after it. From 37 to 10, output 0 lies at 0.5 * 37 / 10 - 0.5 = 1.35, giving first 1 and
    // weight 0.35.
    const auto tap = [](std::uint32_t from, std::uint32_t to, std::uint32_t i, std::uint32_t& first, float& weight) {
        first = i;
        weight = 0;
        if (from == to) return;
        const double at = (i + 0.5) * from / to - 0.5, below = std::floor(at);
        first = below < 0 ? 0 : static_cast<std::uint32_t>(below);
        // The weight is 0 before the first centre and on the last sample, which is what repeats
        // the edges.
        weight = below >= 0 && first + 1 < from ? static_cast<float>(at - below) : 0.0f;
    };
    std::vector<std::uint8_t> out(std::size_t{w} * h);
    for (std::uint32_t y = 0; y < h; ++y) {
        std::uint32_t r0;
        float ty;
        tap(fh, h, y, r0, ty);
        // With one source row r0 + 1 would be past the end; the min reads row 0 twice instead.
        const std::uint32_t r1 = std::min(r0 + 1, fh - 1);
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint32_t c0;
            float tx;
            tap(fw, w, x, c0, tx);
            const std::uint32_t c1 = std::min(c0 + 1, fw - 1);
            const auto at = [&](std::uint32_t r, std::uint32_t c) { return float(grey[std::size_t{r} * fw + c]); };
            const float top = at(r0, c0) + (at(r0, c1) - at(r0, c0)) * tx;
            const float bottom = at(r1, c0) + (at(r1, c1) - at(r1, c0)) * tx;
            // Rounds to nearest, halves upwards, where a plain cast would cut 127.5 to 127.
            out[std::size_t{y} * w + x] = static_cast<std::uint8_t>(std::lround(std::clamp(top + (bottom - top) * ty, 0.0f, 255.0f)));
        }
    }
    return out;
}

TEST(FitFill, APackedFillIsFittedAsItsPixelsWouldBe) {
    // On each axis the result is the smaller of fill and layer: 100x7 on 13x7 gives 13x7, while
    // 20x30 on 40x50 keeps its size.
    const struct {
        std::uint32_t fw, fh, lw, lh, w, h;  // fill, layer, result
    } cases[] = {
        {37, 19, 10, 5, 10, 5},       {100, 7, 13, 7, 13, 7},   {7, 100, 7, 13, 7, 13}, {1000, 1, 3, 1, 3, 1},
        {1, 1000, 1, 999, 1, 999},    {64, 64, 64, 64, 64, 64}, {20, 30, 40, 50, 20, 30},
        {300, 200, 299, 3, 299, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fw << "x" << c.fh << " on " << c.lw << "x" << c.lh);
        const auto grey = noise(std::size_t{c.fw} * c.fh, c.fw * 31 + c.fh);
        const auto expected = reference(grey, c.fw, c.fh, c.w, c.h);
        const auto from_pixels = masks::fitted_fill(*edit::Fill::make(c.fw, c.fh, grey), c.lw, c.lh);
        const auto from_png = masks::fitted_fill(packed(c.fw, c.fh, grey), c.lw, c.lh);
        ASSERT_TRUE(from_pixels && from_png);
        EXPECT_EQ(from_png->width, c.w);
        EXPECT_EQ(from_png->height, c.h);
        EXPECT_EQ(from_pixels->pixels, expected);
        EXPECT_EQ(from_png->pixels, expected);
        const auto fit = masks::fit_fill(*edit::Fill::make(c.fw, c.fh, grey), c.lw, c.lh);
        // fit_fill gives a result only when the fill exceeds the layer on at least one axis, so
        // 64x64 on 64x64 gives none.
        EXPECT_EQ(fit.has_value(), c.fw > c.lw || c.fh > c.lh);
        if (fit) {
            EXPECT_EQ(fit->pixels, expected);
        }
    }
}

TEST(FitFill, APackedFillIsFittedHoldingAFewOfItsRows) {
    // 16 MiB of pixels in a PNG of a few KiB.
    constexpr std::uint32_t side = 4096;
    std::vector<std::uint8_t> grey(std::size_t{side} * side);
    // Bands of 16 equal rows, from 0 in rows 0 to 15 up to 255 in rows 4080 to 4095, compress to
    // very little.
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<std::uint8_t>(i / side / 16);
    const auto fill = packed(side, side, grey);
    // Swapping with an empty vector releases the 16 MiB; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(grey);
    std::optional<masks::FittedFill> fitted;
    // Only the fitting is measured, as the fill was packed before.
    const auto bytes = test_support::peak_of([&] {
        auto r = masks::fitted_fill(fill, 256, 256);
        if (r) fitted = std::move(*r);
    });
    ASSERT_TRUE(fitted);
    // Output row 255 lies at 255.5 * 16 - 0.5 = 4087.5, between two source rows of the last band.
    EXPECT_EQ(fitted->pixels[std::size_t{255} * 256], 255);
    // The result alone takes 64 KiB; decoding all the pixels at once would take 16 MiB and break
    // this limit.
    EXPECT_LT(bytes, std::int64_t{1} << 20) << (bytes >> 10) << " KiB at the peak";
}

}  // namespace
