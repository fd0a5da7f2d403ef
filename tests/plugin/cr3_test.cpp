/*
 * Checks how the raw track of a CR3 file is chosen and how codec parameters are derived from a
 * CMP1 box. The track may be overridden through an environment variable, which TrackVariable sets
 * for the length of a scope, while a log capture counts the warnings. The box helper supplies a
 * CMP1 box with fixed inner fields, so that a test varies just the sizes, the encoding type and
 * the plane count.
 */
#include "brisco/decoders/cr3_track.hpp"
#include "brisco/decompressors/crx/decompress.hpp"
#include "brisco/envparams.hpp"

#include "tiff_helpers.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace cr3_test {

using brisco::decompressors::crx::CodecParams;
using brisco::formats::bmff::Cmp1Box;
using brisco::formats::bmff::MovieBox;
using namespace brisco_test;

constexpr std::string_view ENV_TARGET = "brisco::envparams";

// Sets or clears the variable for one test and restores it afterwards.
class TrackVariable {
public:
    // A null value clears the variable. The old text is copied before setenv or unsetenv runs, as
    // either may invalidate the pointer from getenv.
    explicit TrackVariable(const char* value) {
        if (const char* old = std::getenv(NAME)) old_ = old;
        if (value)
            setenv(NAME, value, 1);
        else
            unsetenv(NAME);
    }
    // A variable that was not set before is removed again rather than left empty, because an empty
    // value counts as invalid and logs a warning.
    ~TrackVariable() {
        if (old_)
            setenv(NAME, old_->c_str(), 1);
        else
            unsetenv(NAME);
    }

private:
    static constexpr const char* NAME = "BRISCO_CRX_RAW_TRAK";
    std::optional<std::string> old_;
};

TEST(CrxRawTrack, ValidNumbers) {
    // A plus sign and leading zeros are accepted, and "03" is decimal.
    for (const char* v : {"3", "+3", "03"}) {
        TrackVariable var(v);
        base::log::Capture capture;
        EXPECT_EQ(brisco::envparams::crx_raw_track(), 3u) << v;
        EXPECT_EQ(count_lines(capture, ENV_TARGET, "Invalid value"), 0u);
    }
}

TEST(CrxRawTrack, InvalidValuesWarn) {
    // Spaces, a lone or doubled sign, a hex prefix and a number beyond 64 bits are all refused,
    // each with exactly one warning.
    for (const char* v : {"-1", "three", "3 ", "", "+", "++3", " 3", "0x3", "99999999999999999999"}) {
        TrackVariable var(v);
        base::log::Capture capture;
        EXPECT_EQ(brisco::envparams::crx_raw_track(), std::nullopt) << v;
        EXPECT_EQ(count_lines(capture, ENV_TARGET, "Invalid value for BRISCO_CRX_RAW_TRAK"), 1u) << v;
    }
}

TEST(CrxRawTrack, UnsetOrNotUtf8IsSilent) {
    // The byte 0xFF cannot occur in UTF-8. Such a value is treated like an unset variable and logs
    // nothing.
    for (const char* v : {static_cast<const char*>(nullptr), "\xFF\xFE"}) {
        TrackVariable var(v);
        base::log::Capture capture;
        EXPECT_EQ(brisco::envparams::crx_raw_track(), std::nullopt);
        EXPECT_TRUE(capture.lines().empty());
    }
}

TEST(Cr3RawTrack, OverrideMustNameATrackOfTheFile) {
    MovieBox moov;
    // Four tracks make 0 to 3 the valid numbers, so 4 is the first one refused.
    moov.tracks.resize(4);
    EXPECT_EQ(brisco::decoders::cr3::raw_track(moov, 2, std::nullopt).value(), 2u);
    EXPECT_EQ(brisco::decoders::cr3::raw_track(moov, 2, 3).value(), 3u);
    auto beyond = brisco::decoders::cr3::raw_track(moov, 2, 4);
    ASSERT_FALSE(beyond.has_value());
    EXPECT_EQ(beyond.error().decoder_failed_value()->text, "Raw track 4 is beyond the file's 4 tracks");
    EXPECT_FALSE(brisco::decoders::cr3::raw_track(moov, 2, SIZE_MAX).has_value());
    {
        // The two-argument form takes its override from the environment: 7 is beyond the tracks,
        // and 1 below replaces the default of 2.
        TrackVariable var("7");
        EXPECT_FALSE(brisco::decoders::cr3::raw_track(moov, 2).has_value());
    }
    {
        TrackVariable var("1");
        EXPECT_EQ(brisco::decoders::cr3::raw_track(moov, 2).value(), 1u);
    }
}

Cmp1Box box(std::uint32_t w, std::uint32_t tw, std::uint32_t h, std::uint32_t th, std::uint8_t enc = 0,
            std::uint8_t planes = 4) {
    Cmp1Box b;
    b.f_width = w;
    b.tile_width = tw;
    b.f_height = h;
    b.tile_height = th;
    b.n_bits = 14;
    b.n_planes = planes;
    b.enc_type = enc;
    b.image_levels = 3;
    b.median_bits = 14;
    b.mdat_hdr_size = 77;
    b.version = 0x100;
    return b;
}

TEST(CodecParams, FromCmp1) {
    auto p = CodecParams::create(box(6000, 3000, 4000, 4000));
    ASSERT_TRUE(p.has_value()) << p.error().message();
    EXPECT_EQ(p->tile_cols, 2u);
    EXPECT_EQ(p->tile_rows, 1u);
    // The 14 bits of the box grow by one for encoding type 0 and by two for type 2.
    EXPECT_EQ(p->sample_precision, 15);
    EXPECT_EQ(p->subband_count, 10);
    EXPECT_EQ(p->plane_count, 4);
    EXPECT_EQ(p->mdat_hdr_size, 77u);
    EXPECT_EQ(CodecParams::create(box(6000, 3000, 4000, 4000, 2))->sample_precision, 16);
    // A partly filled tile counts as a whole one: 6001 / 3000 rounds up to 3.
    EXPECT_EQ(CodecParams::create(box(6001, 3000, 4000, 4000))->tile_cols, 3u);
}

TEST(CodecParams, Failures) {
    struct Case {
        Cmp1Box b;
        std::string text;
    };
    // 768001 is 256 * 3000 + 1 and so rounds up to 257 tiles. The box with zero widths and 3
    // planes fixes the order of the checks: the plane count is reported before the zero tile size.
    const std::vector<Case> cases = {
        {box(768001, 3000, 4000, 4000), "Tile column count 257 is not supported"},
        {box(3000, 3000, 768001, 3000), "Tile row count 257 is not supported"},
        {box(6000, 3000, 4000, 4000, 0, 3), "Plane configration 3 is not supported"},
        {box(0, 0, 4000, 4000, 0, 3), "Plane configration 3 is not supported"},
        {box(6000, 0, 4000, 4000), "CMP1 tile size must not be 0"},
        {box(0, 3000, 4000, 4000), "assertion failed: tile_cols > 0"},
        {box(6000, 3000, 0, 4000), "assertion failed: tile_rows > 0"},
        {box(6000, 3000, 4000, 4000, 4), "CMP1 encoding type 4 is not supported"},
    };
    for (const auto& c : cases) {
        auto p = CodecParams::create(c.b);
        ASSERT_FALSE(p.has_value()) << c.text;
        EXPECT_EQ(p.error().decoder_failed_value()->text, c.text);
    }
}

TEST(CrxDecompress, LogsParametersAndPassesErrorsOn) {
    base::log::Capture capture;
    const std::vector<std::uint8_t> image(64, 0);
    auto bad = brisco::decompressors::crx::decompress(image, box(6000, 3000, 4000, 4000, 0, 3));
    ASSERT_FALSE(bad.has_value());
    EXPECT_EQ(bad.error().decoder_failed_value()->text, "Plane configration 3 is not supported");
    // Bad parameters are reported before anything is logged.
    EXPECT_EQ(count_lines(capture, "brisco::decompressors::crx", "CRX codec parameter"), 0u);

    auto r = brisco::decompressors::crx::decompress(image, box(6000, 3000, 4000, 4000));
    EXPECT_FALSE(r.has_value());
    // The parameters are logged once they are valid, even though decoding the 64 zero bytes then
    // fails.
    EXPECT_EQ(count_lines(capture, "brisco::decompressors::crx",
                          "CRX codec parameter: CodecParams { sample_precision: 15, image_width: 6000"),
              1u);
}

}  // namespace cr3_test
