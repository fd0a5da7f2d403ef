/*
 * Checks how the lists in a RAF's FujiIFD turn into lens knots. Most tests build a RAF in memory,
 * write it to a temporary folder and read it back from there, since the readers take a path; one
 * feeds tags straight to lens_knots. A list is one leading value, nine radii and then nine values
 * per curve, so distortion and vignetting take 19 values and aberration, with two curves, takes
 * 28.
 */
#include "fuji_fixtures.hpp"
#include "vendors/fujifilm/lens_table.hpp"

#include <cmath>
#include <gtest/gtest.h>

using namespace vantrel_vendors::fujifilm;
using fixtures::Bytes;

namespace {

// A list left unset writes no tag at all, which is how the tests describe a file without it.
struct Tags {
    std::optional<std::vector<float>> distortion, aberration, vignetting;
};

// A RAF whose raw container holds the FujiIFD with the given lists (as FLOATs).
Bytes raf_with(const Tags& tags, bool big_endian = false) {
    fixtures::Tiff t(big_endian);
    const int ifd0 = t.add_ifd();
    const int fuji = t.add_ifd();
    t.shorts(ifd0, 256, {6000});
    t.link(ifd0, 0xF000, fuji);
    const auto add = [&](std::uint16_t tag, const std::optional<std::vector<float>>& values) {
        if (values)
            t.entry(fuji, tag, 11, static_cast<std::uint32_t>(values->size()), fuji_fixtures::floats(*values, big_endian));
    };
    add(0xF00B, tags.distortion);
    add(0xF00F, tags.aberration);
    add(0xF010, tags.vignetting);
    return fixtures::raf(fixtures::jpeg_with_segments({}), t.build());
}

// Puts a leading 0 and the radii 0.1 to 0.9 before `rest`, so the curve's first value lands at
// index 10.
std::vector<float> radii_then(std::vector<float> rest, float first_radius = 0.1f) {
    std::vector<float> v{0.0f};
    for (int k = 0; k < 9; ++k) v.push_back(first_radius * static_cast<float>(k + 1));
    v.insert(v.end(), rest.begin(), rest.end());
    return v;
}

// The file is read completely before `dir` goes out of scope.
std::optional<LensParameters> table_of(const Bytes& raf) {
    fixtures::TempFolder dir("fuji-lens");
    fixtures::write_file(dir / "a.raf", raf);
    return read_lens_table(dir / "a.raf");
}

}  // namespace

// Gain is 100 divided by the stored percentage: 50 gives 2 and 80 gives 1.25. A value of 0.5 would
// give 200 but is held at 100, and NAN ends at 100 as well. The neutral knot at radius 0 is added
// in front, making ten knots from nine values.
TEST(LensTable, VignettingOnly) {
    const auto lens = table_of(raf_with({.vignetting = radii_then({100, 50, 0.5f, NAN, 25, 100, 100, 100, 80})}));
    ASSERT_TRUE(lens);
    ASSERT_EQ(lens->knots.size(), 10u);
    EXPECT_EQ(lens->knots[0], (LensKnot{0.0f, {1, 1, 1}, 1}));
    const float gains[] = {1, 2, 100, 100, 4, 1, 1, 1, 1.25f};
    for (int k = 0; k < 9; ++k) {
        EXPECT_FLOAT_EQ(lens->knots[k + 1].radius, 0.1f * static_cast<float>(k + 1));
        EXPECT_EQ(lens->knots[k + 1].scale, (std::array<float, 3>{1, 1, 1}));
        EXPECT_FLOAT_EQ(lens->knots[k + 1].gain, gains[k]);
    }
    EXPECT_EQ(lens->perspective, Perspective{});
    EXPECT_EQ(lens->zoom, 0.0f);
}

// Distortion is a percentage added to 1, so 1 gives 1.01 and -10 gives 0.9. Aberration is a plain
// fraction for the first and last channels, the middle one having none.
TEST(LensTable, DistortionAndAberration) {
    const std::vector<float> distortion = radii_then({1, 2, 3, 4, 5, 6, 7, 8, -10});
    std::vector<float> aberration(28, 0.0f);
    for (int k = 0; k < 9; ++k) {
        aberration[10 + k] = 0.01f;
        aberration[19 + k] = -0.02f;
    }
    // Distortion alone: the same scale in every channel.
    auto lens = table_of(raf_with({.distortion = distortion}));
    ASSERT_TRUE(lens);
    EXPECT_FLOAT_EQ(lens->knots[1].scale[0], 1.01f);
    EXPECT_FLOAT_EQ(lens->knots[9].scale[2], 0.9f);
    EXPECT_EQ(lens->knots[9].gain, 1.0f);

    // One value short of the aberration list: it is ignored.
    std::vector<float> short_aberration(aberration.begin(), aberration.end() - 1);
    EXPECT_EQ(table_of(raf_with({.distortion = distortion, .aberration = short_aberration})), lens);

    lens = table_of(raf_with({.distortion = distortion, .aberration = aberration}, true));
    ASSERT_TRUE(lens);
    // The two corrections multiply: 1.01 × 1.01 is about 1.0201 here, and 0.98 × 1.01 about 0.9898
    // for the last channel. The big-endian file also covers the other byte order.
    EXPECT_FLOAT_EQ(lens->knots[1].scale[0], static_cast<float>((1.0 + double{0.01f}) * (1.0 + double{1.0f} / 100)));
    EXPECT_FLOAT_EQ(lens->knots[1].scale[1], 1.01f);
    EXPECT_FLOAT_EQ(lens->knots[1].scale[2], static_cast<float>((1.0 + double{-0.02f}) * 1.01));
}

// In order: a list too short to hold its curve, a distortion of zero everywhere, no lists, a RAF
// without a raw container, and a plain JPEG.
TEST(LensTable, NeutralOrIncompleteTablesGiveNone) {
    EXPECT_FALSE(table_of(raf_with({.distortion = std::vector<float>(9, 1.0f)})));
    EXPECT_FALSE(table_of(raf_with({.distortion = radii_then(std::vector<float>(9, 0.0f))})));
    EXPECT_FALSE(table_of(raf_with({})));
    EXPECT_FALSE(table_of(fixtures::raf(fixtures::jpeg_with_segments({}))));
    EXPECT_FALSE(table_of(fixtures::jpeg_with_segments({})));
}

TEST(LensTable, BadTagsEmptyOnlyTheirOwnList) {
    // Vignetting stored as ASCII; the distortion list still counts.
    fixtures::Tiff t;
    const int ifd0 = t.add_ifd();
    const int fuji = t.add_ifd();
    t.link(ifd0, 0xF000, fuji);
    // The count of 19 is written by hand and must match the ten leading values plus the nine
    // fives.
    t.entry(fuji, 0xF00B, 11, 19, fuji_fixtures::floats(radii_then({5, 5, 5, 5, 5, 5, 5, 5, 5}), false));
    t.ascii(fuji, 0xF010, "not numbers at all");
    t.raw_entry(fuji, 0xF00F, 11, 0xFFFFFFFF, 8);  // a count no file holds: never read, never allocated
    const Bytes raf = fixtures::raf(fixtures::jpeg_with_segments({}), t.build());
    fixtures::TempFolder dir("fuji-lens");
    fixtures::write_file(dir / "a.raf", raf);
    const auto tags = read_lens_tags(dir / "a.raf");
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->distortion.size(), 19u);
    EXPECT_TRUE(tags->vignetting.empty());
    EXPECT_TRUE(tags->chromatic_aberration.empty());
    const auto lens = read_lens_table(dir / "a.raf");
    ASSERT_TRUE(lens);
    EXPECT_FLOAT_EQ(lens->knots[4].scale[1], 1.05f);
}

TEST(LensTable, ReadsNoMoreValuesThanUsed) {
    fixtures::TempFolder dir("fuji-lens");
    // This makes 210 values, more than the reader keeps.
    std::vector<float> long_list = radii_then(std::vector<float>(200, 2.0f));
    fixtures::write_file(dir / "a.raf", raf_with({.vignetting = long_list}));
    const auto tags = read_lens_tags(dir / "a.raf");
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->vignetting.size(), lens_values_used);
}

// Radii without a curve still give knots, with a neutral gain of 1; no tags at all give no knots.
TEST(LensTable, KnotsFromTags) {
    LensTags tags;
    tags.vignetting = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};  // radii only
    const LensParameters lens = lens_knots(tags);
    ASSERT_EQ(lens.knots.size(), 10u);
    for (const LensKnot& k : lens.knots) EXPECT_EQ(k.gain, 1.0f);
    EXPECT_TRUE(lens_knots(LensTags{}).knots.empty());
}

// Cuts the file at every third length, starting with an empty one. The result is ignored because a
// cut file may or may not still hold a table; the test only needs each read to return.
TEST(LensTable, EveryTruncationEndsCleanly) {
    const Bytes whole = raf_with({.distortion = radii_then({1, 2, 3, 4, 5, 6, 7, 8, 9}),
                                  .vignetting = radii_then({90, 90, 90, 90, 90, 90, 90, 90, 90})});
    fixtures::TempFolder dir("fuji-lens");
    for (std::size_t size = 0; size < whole.size(); size += 3) {
        fixtures::write_file(dir / "cut.raf", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
        (void)read_lens_table(dir / "cut.raf");
    }
}
