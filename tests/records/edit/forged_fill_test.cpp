// Mask fills whose PNGs claim more than they hold, or edits whose fills claim more together than
// an edit may decode: refused before memory is spent on the claims. Built in the default build as
// well as under the sanitizers.
#include "records/edit/edit.hpp"
#include "records/edit/masks/base64.hpp"
#include "records/edit/masks/fill_png.hpp"

#include "records/edit/png_fixture.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>
#include <vector>

namespace {

namespace edit = vantrel_core::edit;
namespace masks = vantrel_core::edit::masks;

std::uint64_t peak_memory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return std::uint64_t(usage.ru_maxrss) * 1024;
}

std::string fill_object(std::uint32_t w, std::uint32_t h, const std::vector<std::uint8_t>& png) {
    return R"({"op": "fill", "size": [)" + std::to_string(w) + ", " + std::to_string(h) + R"(], "png": ")" +
           masks::base64_encode(png) + "\"}";
}

TEST(ForgedFill, PixelsGrowWithTheRowsThatDecode) {
    const auto before = peak_memory();
    struct Case {
        const char* name;
        std::vector<std::uint8_t> png;
    };
    const Case cases[] = {
        {"grey, 10 rows of 16000", png_fixture::flat(16000, 16000, 90, 10)},
        {"RGBA, 10 rows of 8000", png_fixture::flat(8000, 8000, 90, 10, {.color = 6})},
        {"interlaced, 10 rows of its first pass", png_fixture::flat(16000, 16000, 90, 10, {.interlaced = true})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto side = c.png[16] << 24 | c.png[17] << 16 | c.png[18] << 8 | c.png[19];
        auto got = masks::decode_fill_png(c.png, side, side);
        ASSERT_FALSE(got);
        EXPECT_EQ(got.error(), "Not enough image data");
    }
    EXPECT_LT(peak_memory(), before + (64u << 20));
}

// Three fills of 16000 × 16000 (244 MiB each, 1.1 MB of text): in one mask or one to a mask, the
// second is refused before any is decoded.
TEST(ForgedFill, TheFillsOfAnEditAreCountedBeforeAnyIsDecoded) {
    const std::string fill = fill_object(16000, 16000, png_fixture::flat(16000, 16000, 128, 16000));
    const std::string one_mask = R"({"masks": [{"paint": [)" + fill + ", " + fill + ", " + fill + "]}]}";
    const std::string three_masks = R"({"masks": [{"paint": [)" + fill + "]}, {\"paint\": [" + fill + "]}, {\"paint\": [" + fill + "]}]}";
    const auto before = peak_memory();
    for (const std::string* text : {&one_mask, &three_masks}) {
        auto got = edit::Edit::from_json(*text);
        ASSERT_FALSE(got);
        EXPECT_EQ(got.error().what(), masks::fills_over_limit);
        // At the second fill.
        const std::size_t second = text->find(R"({"op")", text->find(R"({"op")") + 1);
        EXPECT_GT(got.error().column(), second);
        EXPECT_LE(got.error().column(), second + fill.size() + 1);
    }
    EXPECT_LT(peak_memory(), before + (64u << 20));
}

// A stream that goes on with a gigabyte of zeros after the last row, and never ends: its rows are
// the fill, and nothing after them is decompressed (the old reader inflated it all, then refused).
TEST(ForgedFill, NothingAfterTheLastRowIsDecompressed) {
    const auto png = png_fixture::flat(16, 16, 77, 16, {.trailing = std::uint64_t{1} << 30, .ends = false});
    auto got = masks::decode_fill_png(png, 16, 16);
    ASSERT_TRUE(got) << got.error();
    EXPECT_EQ(got->pixels(), std::vector<std::uint8_t>(256, 77));
}

}  // namespace
