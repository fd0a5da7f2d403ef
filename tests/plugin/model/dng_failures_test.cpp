/*
 * Checks how DNG colour matrices are gathered from TIFF directories, and the exact texts and
 * values given by helpers for failures, levels, margins and missing white balance. The matrix
 * tests build directories in memory and let read_color_matrix add to a map keyed by illuminant,
 * which may be passed to several calls in turn. Log messages are part of the expected results, so
 * a Capture is created before the call whose messages are checked.
 */
#include "base/log.hpp"
#include "brisco/camera/dng.hpp"
#include "brisco/failures.hpp"
#include "brisco/formats/tiff/ifd.hpp"
#include "brisco/margins.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace brisco {
namespace dng_failures_test {

using namespace decoders::dng;
using formats::tiff::Ifd;
using formats::tiff::TiffEntry;
using formats::tiff::Value;

// Stores each tag twice, as the key and inside the entry, so that the two agree. The list is taken
// by value, which lets its values be moved into the entries.
Ifd ifd_with(std::vector<std::pair<std::uint16_t, Value>> entries) {
    Ifd ifd;
    for (auto& [tag, value] : entries) ifd.entries.emplace(tag, TiffEntry{tag, std::move(value), 0});
    return ifd;
}

// Entry i is (i - 2) / 4, so the values run -0.5, -0.25, 0, 0.25 and so on; the negative start
// shows whether the sign survives conversion.
Value srationals(std::size_t n) {
    std::vector<formats::tiff::SRational> v;
    for (std::size_t i = 0; i < n; ++i) v.push_back({static_cast<std::int32_t>(i) - 2, 4});
    return Value::srational(v);
}

TEST(DngColorMatrix, IlluminantOfTheMatrix) {
    struct Case {
        const char* name;
        std::vector<Ifd> ifds;
        // Empty means that the map must stay empty.
        std::optional<Illuminant> stored;
    };
    // A missing tag and a code that names no illuminant both fall back to D65, while a value that
    // cannot be read as a number ends up as Unknown. Codes 17 and 23 select A and D50.
    const Case cases[] = {
        {"no illuminant tag", {ifd_with({{COLOR_MATRIX_1, srationals(9)}})}, Illuminant::D65},
        {"code 16 is no illuminant",
         {ifd_with({{COLOR_MATRIX_1, srationals(9)}, {CALIBRATION_ILLUMINANT_1, Value::short_({16})}})},
         Illuminant::D65},
        {"standard A", {ifd_with({{COLOR_MATRIX_1, srationals(9)}, {CALIBRATION_ILLUMINANT_1, Value::short_({17})}})},
         Illuminant::A},
        {"matrix in the second directory, illuminant in the first",
         {ifd_with({{CALIBRATION_ILLUMINANT_1, Value::short_({23})}}), ifd_with({{COLOR_MATRIX_1, srationals(9)}})},
         Illuminant::D50},
        {"unreadable illuminant counts as 0",
         {ifd_with({{COLOR_MATRIX_1, srationals(9)}, {CALIBRATION_ILLUMINANT_1, Value::ascii({})}})},
         Illuminant::Unknown},
        {"no matrix", {ifd_with({{CALIBRATION_ILLUMINANT_1, Value::short_({17})}})}, std::nullopt},
    };
    for (const auto& c : cases) {
        ColorMatrices m;
        // All directories are handed over together, because the matrix and its illuminant may sit
        // in different ones.
        read_color_matrix(std::span<const Ifd>(c.ifds), m, CALIBRATION_ILLUMINANT_1, COLOR_MATRIX_1);
        if (!c.stored) {
            EXPECT_TRUE(m.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(m.size(), 1u) << c.name;
        ASSERT_TRUE(m.contains(*c.stored)) << c.name;
        EXPECT_EQ(m.at(*c.stored).size(), 9u);
        EXPECT_EQ(m.at(*c.stored)[0], -0.5f);
    }
}

TEST(DngColorMatrix, SecondPairReplacesTheFirstAndSizesAreChecked) {
    // Both illuminants are code 21, D65, so the two matrices compete for one map key. The second
    // also shows that twelve values, and floats instead of rationals, are accepted.
    std::vector<Ifd> ifds{ifd_with({{COLOR_MATRIX_1, srationals(9)},
                                    {COLOR_MATRIX_2, Value::float_(std::vector<float>(12, 2.0f))},
                                    {CALIBRATION_ILLUMINANT_1, Value::short_({21})},
                                    {CALIBRATION_ILLUMINANT_2, Value::short_({21})}})};
    ColorMatrices m;
    read_color_matrix(std::span<const Ifd>(ifds), m, CALIBRATION_ILLUMINANT_1, COLOR_MATRIX_1);
    // The order of the calls decides the outcome: the later matrix overwrites the nine values
    // stored just before.
    read_color_matrix(std::span<const Ifd>(ifds), m, CALIBRATION_ILLUMINANT_2, COLOR_MATRIX_2);
    EXPECT_EQ(m.at(Illuminant::D65), std::vector<float>(12, 2.0f));

    base::log::Capture capture;
    // Fifteen is a multiple of three, yet not an accepted size: nothing is stored and the length
    // is logged with the illuminant's name.
    std::vector<Ifd> big{ifd_with({{COLOR_MATRIX_1, srationals(15)}, {CALIBRATION_ILLUMINANT_1, Value::short_({17})}})};
    ColorMatrices none;
    read_color_matrix(std::span<const Ifd>(big), none, CALIBRATION_ILLUMINANT_1, COLOR_MATRIX_1);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(capture.contains("brisco::decoders::dng", "Invalid ColorMatrix dimensions for illuminant A: length 15"));
}

TEST(Failures, Texts) {
    // message() puts a general sentence before the specific text, whereas the text read through
    // decoder_failed_value() below has no such prefix.
    EXPECT_EQ(failures::tiles_split().message(),
              "Failed to decode image, possibly corrupt image: Unable to divide source image into tiles");
    EXPECT_EQ(failures::canon_jpeg("bad").decoder_failed_value()->text, "Failed to read JPEG image: bad");
    EXPECT_EQ(failures::jpeg("bad").decoder_failed_value()->text, "Failed to read JPEG: bad");
    // This helper and the two after it are compared directly with a string, with no error object
    // to unwrap.
    EXPECT_EQ(failures::cr3_raw("x"), "Failed to decode raw: x");
    EXPECT_EQ(failures::crx_plane_count(3, 7), "Invalid plane count 3 (expected 4) for tile 7");
    EXPECT_EQ(failures::box_not_found("moov"), "moov box not found, corrupt file?");
}

TEST(Failures, ArwBlackLevel) {
    auto one = arw_black_level(1, 2, 2, {1, 2, 3, 4});
    ASSERT_TRUE(one);
    EXPECT_EQ(one->levels, (std::vector<Rational>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    // The expected 14464 equals 2 x 40000 - 65536, twice the first level reduced to 16 bits, and
    // it appears once for each of the three components.
    auto three = arw_black_level(3, 2, 2, {40000, 0, 0, 0});
    ASSERT_TRUE(three);
    EXPECT_EQ(three->levels, (std::vector<Rational>(3, Rational{14464, 1})));
    EXPECT_EQ(three->cpp, 3u);
    // One and three samples per pixel are handled above; two is refused with an error that names
    // the count.
    auto two = arw_black_level(2, 2, 2, {});
    ASSERT_FALSE(two);
    EXPECT_EQ(two.error().decoder_failed_value()->text, "ARW: Unsupported cpp: 2");
    EXPECT_EQ(white_level_repeat(3, 16383).levels, (std::vector<std::uint32_t>(3, 16383)));
    EXPECT_EQ(black_level_2x2(2, 2, {5, 6, 7, 8}).levels[3], (Rational{8, 1}));
}

TEST(Failures, MarginRectangle) {
    // Margins come as left, top, right, bottom, and the result is an origin plus a size: 4000 - 42
    // - 0 = 3958 wide and 3000 - 18 - 2 = 2980 high.
    EXPECT_EQ(*rect_from_margins(4000, 3000, 42, 18, 0, 2), (Rect{{42, 18}, {3958, 2980}}));
    // The left edge lies at 10 and the right edge at 15 - 10 = 5, so the corners are out of order.
    EXPECT_EQ(rect_from_margins(15, 10, 10, 0, 10, 0).error().decoder_failed_value()->text,
              "assertion failed: p1.x <= p2.x");
    // A right margin of 20 exceeds the width of 15 by itself; it must give the same failure, not a
    // wrapped unsigned difference.
    EXPECT_EQ(rect_from_margins(15, 10, 0, 0, 20, 0).error().decoder_failed_value()->text,
              "assertion failed: p1.x <= p2.x");
    // Top 6 and bottom edge 10 - 5 = 5 cross by a single row.
    EXPECT_EQ(rect_from_margins(15, 10, 0, 6, 0, 5).error().decoder_failed_value()->text,
              "assertion failed: p1.y <= p2.y");
}

TEST(Failures, Cr3FallbackWhiteBalance) {
    base::log::Capture capture;
    const auto wb = decoders::cr3::wb_coefficients();
    EXPECT_EQ(wb[0], 1.0f);
    EXPECT_EQ(wb[2], 1.0f);
    // NaN compares unequal even to itself, so the fourth coefficient needs isnan.
    EXPECT_TRUE(std::isnan(wb[3]));
    EXPECT_TRUE(capture.contains("brisco::decoders::cr3",
                                 "No WB info in CR3 metadata found, fallback to 1.0 coefficients"));
}

}  // namespace dng_failures_test
}  // namespace brisco
