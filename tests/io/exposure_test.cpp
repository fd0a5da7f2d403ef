/*
 * Checks the path from raw Exif bytes to the short exposure texts: exposure_summary_from_raw fills
 * an ExposureSummary, and texts() words the values that are present. The first two tests start
 * from encoded TIFF data; the table of texts sets single fields directly, so rounding can be tried
 * without building a file.
 */
#include "io/exif/reader.hpp"
#include "io/fixtures/sample.hpp"
#include "io/metadata/exposure.hpp"

#include <gtest/gtest.h>

using namespace vantrel_io::metadata;

TEST(ExposureSummary, FromExif) {
    const auto s = exposure_summary_from_raw(fixtures::sample_tiff());
    EXPECT_EQ(s.f_number, 2.8f);
    // The fraction is kept as stored; reducing it to 1/250 is left to texts().
    EXPECT_EQ(s.exposure_time, (std::pair<std::uint32_t, std::uint32_t>(10, 2500)));
    EXPECT_EQ(s.iso, 400u);
    EXPECT_EQ(s.focal_length, 35.0f);
    EXPECT_EQ(s.exposure_bias, -1.0f / 3.0f);
    EXPECT_FALSE(s.defects);
    // The order of the texts is fixed, and the minus is U+2212, not a hyphen.
    EXPECT_EQ(s.texts(), (std::vector<std::string>{"ISO 400", "35 mm", "\u0192/2.8", "1/250 s", "\u22120.3 EV"}));
}

TEST(ExposureSummary, AbsentValues) {
    fixtures::Tiff t;
    const int ifd0 = t.add_ifd();
    const int exif = t.add_ifd();
    t.link(ifd0, 0x8769, exif);
    t.shorts(exif, 34855, {0});                       // ISO 0
    t.rationals(exif, 33434, {{0, 10}});              // exposure time 0
    t.rationals(exif, 33437, {{28, 0}});              // zero denominator
    t.rationals(exif, 37380, {{1, 3}}, false);        // bias of the wrong kind
    t.longs(exif, 37386, {35});                       // focal length of the wrong kind
    EXPECT_EQ(exposure_summary_from_raw(t.build()), ExposureSummary{});
    EXPECT_TRUE(exposure_summary_from_raw(fixtures::text_bytes("garbage")).texts().empty());
}

TEST(ExposureSummary, Texts) {
    struct Case {
        ExposureSummary summary;
        std::vector<std::string> texts;
    };
    const auto time = [](std::uint32_t n, std::uint32_t d) {
        ExposureSummary s;
        s.exposure_time = std::pair(n, d);
        return s;
    };
    const auto focal = [](float f) {
        ExposureSummary s;
        s.focal_length = f;
        return s;
    };
    const auto bias = [](float b) {
        ExposureSummary s;
        s.exposure_bias = b;
        return s;
    };
    ExposureSummary aperture;
    aperture.f_number = 4.0f;
    // A time of 1/4 s stays a fraction, while 1/3 s turns into a decimal. Focal lengths get one
    // decimal below 10 mm, so 9.96 rounds up to a plain 10. A bias of 0.04 rounds to zero and
    // gives no text.
    const Case cases[] = {
        {time(10, 2500), {"1/250 s"}}, {time(1, 3), {"0.3 s"}},   {time(3, 10), {"0.3 s"}},
        {time(1, 4), {"1/4 s"}},       {time(30, 1), {"30 s"}},   {time(5, 2), {"2.5 s"}},
        {focal(9.96f), {"10 mm"}},     {focal(50.0f), {"50 mm"}}, {focal(4.5f), {"4.5 mm"}},
        {focal(35.4f), {"35 mm"}},     {focal(0.0f), {}},         {bias(0.04f), {}},
        {bias(-0.33f), {"\u22120.3 EV"}}, {bias(-1.0f), {"\u22121 EV"}}, {bias(0.7f), {"+0.7 EV"}},
        {aperture, {"\u0192/4"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.summary.texts(), c.texts);
}

// The second argument is the most decimals shown: a trailing ".0" goes, but the zeros of 100 stay.
TEST(ExposureSummary, ShortDecimal) {
    EXPECT_EQ(short_decimal(2.8f, 1), "2.8");
    EXPECT_EQ(short_decimal(4.0f, 1), "4");
    EXPECT_EQ(short_decimal(35.4f, 0), "35");
    EXPECT_EQ(short_decimal(100.0f, 0), "100");
}
