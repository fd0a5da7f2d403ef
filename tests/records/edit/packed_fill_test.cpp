// An edit read with its fills packed (kept as their PNGs) reads, refuses and writes as the edit
// read whole does, and its fills hold the same pixels.
#include "support/noise_pixels.hpp"
#include "records/edit/edit.hpp"
#include "records/edit/masks/base64.hpp"
#include "records/edit/masks/fill_png.hpp"

#include "records/edit/png_fixture.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

namespace edit = vantrel_core::edit;
namespace masks = vantrel_core::edit::masks;

// An alias, so that the tests below can ask for their pixels by a short name.
constexpr auto noise = test_support::noise_pixels;

// The size in the record is given apart from the PNG, so a caller can make the two disagree:
// edit_text(65, 64, ...) around a 64 by 64 PNG yields an edit that has to be refused.
std::string edit_text(std::uint32_t w, std::uint32_t h, const std::vector<std::uint8_t>& png) {
    return R"({"rating": 2, "masks": [{"paint": [{"op": "fill", "size": [)" + std::to_string(w) + ", " +
           std::to_string(h) + R"(], "png": ")" + masks::base64_encode(png) + "\"}]}]}";
}

// The reference points into `e`, so the edit must outlive it. A missing mask or operation throws
// from at(), and an operation that is not a fill throws from std::get.
const edit::Fill& first_fill(const edit::Edit& e) { return std::get<edit::Fill>(e.masks.at(0).paint.at(0)->value); }

// Grey samples laid out in the seven passes of an interlaced PNG, each row after its filter byte.
std::vector<std::uint8_t> interlaced_grey(std::uint32_t w, std::uint32_t h, const std::vector<std::uint8_t>& grey) {
    // First row and column of the seven passes, and below them their steps. At a width of 37 the
    // second pass starts at column 4 and steps by 8, so its rows hold five samples: columns 4, 12,
    // 20, 28 and 36.
    constexpr std::uint32_t row0[] = {0, 0, 4, 0, 2, 0, 1}, col0[] = {0, 4, 0, 2, 0, 1, 0};
    constexpr std::uint32_t dy[] = {8, 8, 8, 4, 4, 2, 2}, dx[] = {8, 8, 4, 4, 2, 2, 1};
    std::vector<std::uint8_t> raw;
    for (int p = 0; p < 7; ++p) {
        // A pass without columns has no rows in the stream. Without this skip the row loop would
        // still write a filter byte for each of its rows, and a decoder would take those for the
        // start of the next pass. A pass without rows needs no check, as its loop does not run.
        if (col0[p] >= w) continue;
        for (std::uint32_t y = row0[p]; y < h; y += dy[p]) {
            raw.push_back(0);
            for (std::uint32_t x = col0[p]; x < w; x += dx[p]) raw.push_back(grey[std::size_t{y} * w + x]);
        }
    }
    return png_fixture::file(w, h, 8, 0, true, png_fixture::deflated(raw));
}

TEST(PackedFill, ReadsAsTheWholeReadAndWritesTheSameText) {
    constexpr std::uint32_t w = 37, h = 19;
    const auto grey = noise(std::size_t{w} * h, 7);
    std::vector<std::uint8_t> ours;
    ASSERT_TRUE(masks::encode_fill_png(ours, grey, w, h));
    std::vector<std::uint8_t> rgb, grey16;
    for (auto v : grey) rgb.insert(rgb.end(), {v, v, v});
    // PNG stores 16-bit samples high byte first, so a sample is v * 256 + 128. Dropping the low
    // byte gives v, and so does dividing by 257 and rounding: 255 becomes 65408, and 65408 / 257
    // is about 254.51, which rounds to 255.
    for (auto v : grey) grey16.insert(grey16.end(), {v, 0x80});
    struct Case {
        const char* name;
        std::vector<std::uint8_t> png;
        bool text_as_whole;  // else the PNG is written as it came
    };
    const Case cases[] = {
        {"as this program writes it", ours, true},
        {"8-bit grey, compressed otherwise", png_fixture::make(w, h, 8, 0, grey, w), false},
        {"RGB", png_fixture::make(w, h, 8, 2, rgb, std::size_t{w} * 3), true},
        {"16-bit grey", png_fixture::make(w, h, 16, 0, grey16, std::size_t{w} * 2), true},
        {"interlaced", interlaced_grey(w, h, grey), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto text = edit_text(w, h, c.png);
        const auto whole = edit::Edit::from_json(text);
        const auto packed = edit::Edit::packed_from_json(text);
        ASSERT_TRUE(whole) << whole.error().full();
        ASSERT_TRUE(packed) << packed.error().full();
        const auto& fill = first_fill(*packed);
        EXPECT_TRUE(fill.is_packed());
        EXPECT_FALSE(first_fill(*whole).is_packed());
        EXPECT_TRUE(fill == first_fill(*whole));
        EXPECT_TRUE(*packed == *whole);
        EXPECT_EQ(first_fill(*whole).pixels(), grey);

        std::vector<std::uint8_t> rows;
        ASSERT_TRUE(masks::for_each_fill_row(fill, [&](std::span<const std::uint8_t> row) {
            EXPECT_EQ(row.size(), w);
            rows.insert(rows.end(), row.begin(), row.end());
        }));
        EXPECT_EQ(rows, grey);

        const auto written = packed->to_compact_json();
        // RGB, 16-bit and interlaced PNGs are written anew as plain 8-bit grey, which is the text
        // of the whole read too. The 8-bit grey PNG from another encoder goes out byte for byte
        // instead, so its own Base64 must be found in the text.
        if (c.text_as_whole) {
            EXPECT_EQ(written, whole->to_compact_json());
        } else {
            EXPECT_NE(written.find(masks::base64_encode(c.png)), std::string::npos);
        }
        const auto again = edit::Edit::from_json(written);
        ASSERT_TRUE(again);
        EXPECT_EQ(first_fill(*again).pixels(), grey);
    }
}

TEST(PackedFill, OneDifferentPixelMakesAnotherFill) {
    constexpr std::uint32_t w = 16, h = 9;
    const auto grey = noise(std::size_t{w} * h, 3);
    auto other = grey;
    // One bit of the very last pixel, so a comparison that stops before the end would miss it.
    other.back() ^= 1;
    std::vector<std::uint8_t> png, other_png;
    ASSERT_TRUE(masks::encode_fill_png(png, grey, w, h));
    ASSERT_TRUE(masks::encode_fill_png(other_png, other, w, h));
    // A new budget for every call, so that the fills packed here do not add up against one limit.
    const auto packed = [&](const std::vector<std::uint8_t>& bytes) {
        masks::FillBudget budget;
        return masks::pack_fill_png(bytes, w, h, budget).value();
    };
    // The same pixels in other PNG bytes: fills must compare by what they decode to, not by the
    // bytes they keep.
    const auto differently_compressed = png_fixture::make(w, h, 8, 0, grey, w);
    EXPECT_TRUE(packed(png) == *edit::Fill::make(w, h, grey));
    EXPECT_TRUE(*edit::Fill::make(w, h, grey) == packed(png));
    EXPECT_TRUE(packed(png) == packed(differently_compressed));
    EXPECT_FALSE(packed(png) == *edit::Fill::make(w, h, other));
    EXPECT_FALSE(packed(png) == packed(other_png));
    EXPECT_FALSE(*edit::Fill::make(w, h, other) == packed(differently_compressed));
}

TEST(PackedFill, RefusesWhatTheWholeReadRefusesWithItsText) {
    const auto whole_png = png_fixture::flat(64, 64, 128, 64);
    auto bad_crc = whole_png;
    bad_crc[bad_crc.size() - 16] ^= 0x40;  // inside the image data
    // These bytes go in as the image data without being deflated. 78 DA is a valid zlib header,
    // but the low three bits of the byte after it, all set, name the reserved block type, so
    // inflating fails at its first block.
    auto bad_stream = png_fixture::file(64, 64, 8, 0, false, {0x78, 0xDA, 0xFF, 0xFF, 0xFF, 0xFF});
    const auto big = png_fixture::flat(16000, 16000, 128, 16000);
    // One such fill holds 256,000,000 pixels, two hold 512,000,000. The last case puts them in
    // different masks, so the limit has to be counted over the edit and not mask by mask.
    const std::string big_fill = R"({"op": "fill", "size": [16000, 16000], "png": ")" + masks::base64_encode(big) + "\"}";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"rows cut short", edit_text(16000, 16000, png_fixture::flat(16000, 16000, 90, 10))},
        {"damaged image data", edit_text(64, 64, bad_crc)},
        {"no deflate stream", edit_text(64, 64, bad_stream)},
        {"another size than its record's", edit_text(65, 64, whole_png)},
        {"two fills past the limit together",
         R"({"masks": [{"paint": [)" + big_fill + "]}, {\"paint\": [" + big_fill + "]}]}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto whole = edit::Edit::from_json(c.text);
        const auto packed = edit::Edit::packed_from_json(c.text);
        ASSERT_FALSE(whole);
        ASSERT_FALSE(packed);
        // A packed fill keeps its PNG, yet these faults must come out while the edit is read, not
        // later when its pixels are asked for, and with the same full text.
        EXPECT_EQ(packed.error().full(), whole.error().full());
    }
}

}  // namespace
