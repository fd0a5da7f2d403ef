/*
 * Checks how a colour filter pattern is parsed from its letters, shifted by an offset and read by
 * row and column. Parsing gives either a pattern or an error carrying a text; shifting takes an
 * already parsed pattern and gives a new one whose name is spelled from the moved colours. That
 * lets the shift tests compare names, while the X-Trans test also compares the colours pixel by
 * pixel.
 */
#include "brisco/cfa.hpp"

#include <gtest/gtest.h>

namespace brisco {
namespace cfa_test {

TEST(Cfa, ParsesBayerAndRepeatsIt) {
    auto cfa = Cfa::parse("RGGB");
    ASSERT_TRUE(cfa);
    EXPECT_EQ(cfa->width, 2u);
    EXPECT_EQ(cfa->height, 2u);
    EXPECT_EQ(cfa->pattern[0][0], 0);
    EXPECT_EQ(cfa->pattern[0][1], 1);
    EXPECT_EQ(cfa->pattern[1][0], 1);
    EXPECT_EQ(cfa->pattern[1][1], 2);
    // Row 47 and column 47 are both odd, so they fall on position (1, 1) of the 2 x 2 unit, which
    // is blue.
    EXPECT_EQ(cfa->pattern[47][47], 2);
    // Indices past the stored repeats wrap too: row 101 is odd and column 100 even, giving
    // position (1, 0), green.
    EXPECT_EQ(cfa->color_at(101, 100), 1);
    EXPECT_EQ(cfa->name, "RGGB");
}

TEST(Cfa, SizesByLength) {
    struct Case {
        std::string text;
        std::size_t width, height;
    };
    // Length alone picks the shape. Sixteen letters mean 2 wide by 8 high, not 4 x 4.
    const Case cases[] = {
        {"", 0, 0},
        {"RGGB", 2, 2},
        {"RGGBRGGBRGGBRGGB", 2, 8},
        {std::string(36, 'G'), 6, 6},
        {std::string(144, 'R'), 12, 12},
    };
    for (const auto& c : cases) {
        auto cfa = Cfa::parse(c.text);
        ASSERT_TRUE(cfa) << c.text;
        EXPECT_EQ(cfa->width, c.width) << c.text;
        EXPECT_EQ(cfa->height, c.height) << c.text;
    }
}

TEST(Cfa, RefusesUnknownSizesAndLetters) {
    auto size = Cfa::parse("RGB");
    ASSERT_FALSE(size);
    EXPECT_EQ(size.error().decoder_failed_value()->text, "Unknown CFA size \"RGB\"");
    // Four letters are a valid length, so parsing gets as far as the X and reports it behind a
    // prefix that the size error lacks.
    auto letter = Cfa::parse("RGXB");
    ASSERT_FALSE(letter);
    EXPECT_EQ(letter.error().decoder_failed_value()->text, "Invalid CFA pattern: Unknown CFA color \"X\"");
}

TEST(Cfa, EmeraldReadsAsCyan) {
    auto cfa = Cfa::parse("RGEB");
    ASSERT_TRUE(cfa);
    // E and C share index 3, so a name rebuilt from indices cannot give E back: even a zero shift
    // turns RGEB into RGCB.
    EXPECT_EQ(cfa->pattern[1][0], 3);
    auto shifted = Cfa::shift(*cfa, 0, 0);
    ASSERT_TRUE(shifted);
    EXPECT_EQ(shifted->name, "RGCB");
}

TEST(Cfa, ShiftsBayer) {
    const auto cfa = *Cfa::parse("RGGB");
    struct Case {
        std::size_t x, y;
        std::string name;
    };
    // With x = 1 the rows RG/GB start one column later and read GR/BG. Offsets wrap at the pattern
    // size, so (2, 2) changes nothing and (3, 0) equals (1, 0).
    const Case cases[] = {{1, 0, "GRBG"}, {0, 1, "GBRG"}, {1, 1, "BGGR"}, {2, 2, "RGGB"}, {3, 0, "GRBG"}};
    for (const auto& c : cases) {
        auto s = Cfa::shift(cfa, c.x, c.y);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->name, c.name) << c.x << "," << c.y;
    }
}

// A pixel (r, c) of an image cropped at (left, top) is pixel (r + top, c + left) of the full
// image: shifting by the crop's origin keeps every colour in place, for X-Trans origins that are
// not a multiple of 6 as well.
TEST(Cfa, XTransShiftKeepsColoursOfCroppedPixels) {
    const auto full = *Cfa::parse("GGRGGBGGBGGRBRGRBGGGBGGRGGRGGBRBGBRG");
    for (std::size_t top : {0u, 1u, 5u, 7u, 13u, 47u, 100u})
        for (std::size_t left : {0u, 2u, 3u, 11u, 132u}) {
            auto shifted = Cfa::shift(full, left % 6, top % 6);
            ASSERT_TRUE(shifted);
            // Twelve rows and columns span two repeats of the 6 x 6 unit, so the wrap at its edge
            // is compared as well.
            for (std::size_t r = 0; r < 12; ++r)
                for (std::size_t c = 0; c < 12; ++c)
                    ASSERT_EQ(shifted->color_at(r, c), full.color_at(r + top, c + left))
                        << "origin " << left << "," << top << " pixel " << r << "," << c;
            // Callers need not reduce the origin themselves: top 47 must act like 47 % 6 = 5.
            auto unreduced = Cfa::shift(full, left, top);
            ASSERT_TRUE(unreduced);
            EXPECT_EQ(unreduced->name, shifted->name);
        }
    // Origin (0, 5): the first row seen is the sixth row of the pattern.
    EXPECT_EQ(Cfa::shift(full, 0, 5)->name.substr(0, 12), "RBGBRGGGRGGB");
}

TEST(Cfa, PlaneColours) {
    // Indices keep the order of the letters given: R 0, G 1, B 2, C or E 3, M 4, Y 5.
    EXPECT_EQ(*Cfa::parse_colors("GMCY"), (std::vector<std::uint8_t>{1, 4, 3, 5}));
    EXPECT_EQ(*Cfa::parse_colors("RGBE"), (std::vector<std::uint8_t>{0, 1, 2, 3}));
    auto bad = Cfa::parse_colors("RGQ");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().decoder_failed_value()->text, "Invalid CFA color: Unknown CFA color \"Q\"");
}

TEST(Cfa, RgbTest) {
    for (const char* t : {"RGGB", "GRBG", "BGGR", "GBRG"}) EXPECT_TRUE(Cfa::is_rgb(t)) << t;
    for (const char* t : {"GMYC", "RGEB", "", "RRGG"}) EXPECT_FALSE(Cfa::is_rgb(t)) << t;
}

TEST(Cfa, ColourCount) {
    // Distinct colours are counted, not letters, so the two greens count once.
    EXPECT_EQ(Cfa::color_count(*Cfa::parse("RGGB")), 3u);
    EXPECT_EQ(Cfa::color_count(*Cfa::parse("GMYC")), 4u);
    EXPECT_EQ(Cfa::color_count(*Cfa::parse("RRGG")), 2u);
}

}  // namespace cfa_test
}  // namespace brisco
