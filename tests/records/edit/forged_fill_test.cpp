// Mask fills whose PNGs claim more than they hold, or edits whose fills claim more together than
// an edit may decode: refused before memory is spent on the claims. Built in the default build as
// well as under the sanitizers.
#include "records/edit/edit.hpp"
#include "records/edit/masks/base64.hpp"
#include "records/edit/masks/fill_png.hpp"

#include "records/edit/png_fixture.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <optional>
#include <string>
#include <variant>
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

// The fills of an edit count together as they are kept, one grey byte a pixel, whatever their
// PNGs' colour type: two RGBA fills of a 45 MP photo (8256 × 5504) are whole, while one fill whose
// samples alone pass the limit is still refused before it is decoded.
TEST(ForgedFill, TheFillsOfAnEditCountAsTheyAreKept) {
    constexpr std::uint32_t w = 8256, h = 5504;
    const std::string rgba = fill_object(w, h, png_fixture::flat(w, h, 200, h, {.color = 6}));
    const std::string grey_alpha = fill_object(w, h, png_fixture::flat(w, h, 60, h, {.color = 4}));
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::string> error;
        std::uint8_t first_value;
    };
    const Case cases[] = {
        {"two RGBA fills", R"({"masks": [{"paint": [)" + rgba + ", " + rgba + "]}]}", std::nullopt, 200},
        {"grey and alpha, then RGBA, in two masks",
         R"({"masks": [{"paint": [)" + grey_alpha + "]}, {\"paint\": [" + rgba + "]}]}", std::nullopt, 60},
        {"one RGBA fill of 8256 × 8256",
         R"({"masks": [{"paint": [)" + fill_object(8256, 8256, png_fixture::flat(8256, 8256, 1, 8256, {.color = 6})) + "]}]}",
         "the PNG image is larger than the memory limit", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto got = edit::Edit::from_json(c.text);
        if (c.error) {
            ASSERT_FALSE(got);
            EXPECT_EQ(got.error().what(), *c.error);
            continue;
        }
        ASSERT_TRUE(got) << got.error().what();
        std::size_t fills = 0;
        for (const auto& mask : got->masks)
            for (const auto& op : mask.paint) {
                const auto* fill = std::get_if<edit::Fill>(&op->value);
                ASSERT_NE(fill, nullptr);
                EXPECT_EQ(fill->width(), w);
                EXPECT_EQ(fill->height(), h);
                EXPECT_EQ(fill->pixels()[std::size_t{w} * h / 2], fills == 0 ? c.first_value : 200);
                ++fills;
            }
        EXPECT_EQ(fills, 2u);
    }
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

// Where all that counts is whether an edit reads, each fill is read to its header: what the
// header refuses is refused all the same, and rows that would fail to decode aren't reached.
TEST(ForgedFill, AnEditsOutlineReadsEachFillToItsHeader) {
    const auto whole = png_fixture::flat(64, 64, 128, 64);
    const auto big = fill_object(16000, 16000, png_fixture::flat(16000, 16000, 128, 16000));
    auto bad_signature = whole;
    bad_signature[1] = 'Q';
    struct Case {
        const char* name;
        std::string paint;
        std::optional<std::string> whole_error;  // none: it reads
        std::optional<std::string> outline_error;
    };
    const Case cases[] = {
        {"a whole fill", fill_object(64, 64, whole), std::nullopt, std::nullopt},
        {"rows cut short", fill_object(16000, 16000, png_fixture::flat(16000, 16000, 90, 10)), "Not enough image data",
         std::nullopt},
        {"another size than its record's", fill_object(65, 64, whole), std::string(masks::fill_size_mismatch),
         std::string(masks::fill_size_mismatch)},
        {"no PNG", fill_object(64, 64, bad_signature), "not a PNG file (bad signature)", "not a PNG file (bad signature)"},
        {"three fills past the limit together", big + ", " + big + ", " + big, std::string(masks::fills_over_limit),
         std::string(masks::fills_over_limit)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = R"({"rating": 2, "masks": [{"paint": [)" + c.paint + "]}]}";
        const auto read = edit::Edit::from_json(text);
        const auto outline = edit::Edit::outline_from_json(text);
        ASSERT_EQ(read.has_value(), !c.whole_error);
        ASSERT_EQ(outline.has_value(), !c.outline_error);
        if (c.whole_error) {
            EXPECT_EQ(read.error().what(), *c.whole_error);
        }
        if (c.outline_error) {
            EXPECT_EQ(outline.error().what(), *c.outline_error);
        }
        if (outline) {
            EXPECT_EQ(outline->rating, 2);
            EXPECT_TRUE(outline->is_edited());
        }
        if (read && outline) {
            EXPECT_EQ(read->masks.size(), outline->masks.size());
        }
    }
}
