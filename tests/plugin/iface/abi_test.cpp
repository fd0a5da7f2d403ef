// The record the C interface fills from a decoded image: codes and texts of failures, cut
// messages and names, black-level averaging, white balance, matrices and shooting data.
#include "abi/convert.hpp"
#include "abi/guarded.hpp"
#include "abi/layout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

namespace abi_test {

using namespace brisco;
using namespace brisco::abi;

// Baseline for the decode tests: a 4 x 2 mosaic frame with one sample per pixel, a white level, a
// full nine-value matrix and both names. It has what a successful conversion asks for, so a test
// that changes one property can put the failure down to that change.
RawImage bayer(std::string pattern = "RGGB") {
    RawImage image;
    image.width = 4;
    image.height = 2;
    image.cpp = 1;
    image.bps = 12;
    // The number of samples has to equal width * height * cpp, here 4 * 2 * 1 = 8. The values 1 to
    // 8 differ, so a wrong order or a short copy would show.
    image.data.samples = SampleBuffer<std::uint16_t>(std::vector<std::uint16_t>{1, 2, 3, 4, 5, 6, 7, 8});
    auto cfa = Cfa::parse(pattern);
    EXPECT_TRUE(cfa.has_value());
    image.photometric = RawPhotometricInterpretation::mosaic(CfaConfig{*cfa, {}, false});
    image.whitelevel.levels = {4095};
    // The fourth coefficient is NaN on purpose: a camera with three colours has no value there,
    // and the decode must still hand on the first three unchanged.
    image.wb_coeffs = {2.0f, 1.0f, 1.5f, NAN};
    image.color_matrix[Illuminant::D65] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    image.clean_make = "Make";
    image.clean_model = "Model";
    return image;
}

// Stands in for a real decoder so that decode_with can be driven with a hand-made image. It
// ignores the source and the parameters, which is why the tests can pass an empty RawSource.
struct FakeDecoder : decoders::RawDecoder {
    mutable RawImage image = bayer();
    // When set, this error wins over the image, so the image's content plays no part in the
    // result.
    std::optional<BriscoError> failure;
    // Starts as a value, so tests can write through decoder.metadata->exif directly. Assigning an
    // unexpected makes the metadata fail while the image still decodes, as the two results are
    // independent.
    BriscoResult<decoders::RawMetadata> metadata = decoders::RawMetadata{};
    BriscoResult<RawImage> raw_image(const RawSource&, const decoders::RawDecodeParams&, bool) const override {
        if (failure) return std::unexpected(*failure);
        // Hands out a copy and keeps the member, so one decoder can serve several decodes with
        // changes in between.
        return image;
    }
    BriscoResult<decoders::RawMetadata> raw_metadata(const RawSource&, const decoders::RawDecodeParams&) const override {
        return metadata;
    }
    decoders::FormatHint format_hint() const override { return decoders::FormatHint::Dng; }
};

TEST(AbiText, MessagesAreCutOnCharacterBoundaries) {
    struct Case {
        std::string text;
        std::size_t max, expected;
    };
    // One character of three bytes in UTF-8. A cut after its first or second byte would leave text
    // that is no longer valid UTF-8.
    const std::string euro = "\xE2\x82\xAC";
    // The limit counts bytes, and a character that doesn't fit whole is dropped whole. With 511
    // letters the text is 514 bytes long and the cut goes back to 511; with 510 two of the sign's
    // three bytes would fit, so it goes back to 510; with 509 the sum is exactly 512 and nothing
    // is lost. 512 is the limit for messages, 63 the one for names.
    const Case cases[] = {
        {std::string(600, 'a'), 512, 512},
        {std::string(511, 'a') + euro, 512, 511},  // byte 512 inside the euro sign
        {std::string(510, 'a') + euro, 512, 510},
        {std::string(509, 'a') + euro, 512, 512},
        {"short", 512, 5},
        {std::string(70, 'm'), 63, 63},
        {std::string(62, 'm') + euro, 63, 62},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8_cut(c.text, c.max), c.expected) << c.text.size();

    RawErrorOutput err;
    // Filled with a pattern so that the lengths checked below must have been written by
    // write_error and can't be left over from a cleared record.
    std::memset(&err, 0x55, sizeof err);
    write_error(&err, std::string(600, 'x'));
    EXPECT_EQ(err.message_len, 512u);
    // An empty message has to replace the length 512 of the call before, or the host would read
    // the old text again.
    write_error(&err, "");
    EXPECT_EQ(err.message_len, 0u);
    // A caller may pass no error record. There is nothing to check but that the call returns.
    write_error(nullptr, "ignored");

    // A name field of 64 bytes holds at most 63 bytes of text and a closing zero. Of the 70
    // letters, those at index 0 to 62 stay and index 63 becomes the terminator. The array starts
    // uninitialised, so that zero has to come from write_name.
    std::uint8_t name[64];
    write_name(name, std::string(70, 'k'));
    EXPECT_EQ(name[62], 'k');
    EXPECT_EQ(name[63], 0);
}

// What reaches the host when an entry point's body throws: an internal check that a file broke
// reads as a damaged file, never as the check's own words.
TEST(AbiText, WhatIsThrownReachesTheHostAsAFailure) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*thrower)();
        const char* text;
    };
    const Case cases[] = {
        {"broken contract", [] { contract_violation("assertion failed: image.width % cpp == 0 (5 % 2)"); },
         "damaged or unsupported RAW file"},
        {"out of memory", [] { throw std::bad_alloc(); }, "out of memory"},
        {"other", [] { throw std::runtime_error("the cache is gone"); }, "the cache is gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawErrorOutput err{};
        // guarded runs the body and turns whatever it throws into a return code and a message, so
        // no exception crosses the C interface. The OK at the end of the body is reached only if
        // the thrower returns, and would then fail the check on the code.
        const std::int32_t code = guarded(&err, [&]() -> std::int32_t {
            c.thrower();
            return VANTREL_BRISCO_OK;
        });
        EXPECT_EQ(code, VANTREL_BRISCO_FAILURE);
        // The text is built from message_len and not from a terminating zero, since the length is
        // what tells where the message ends.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(err.message), err.message_len), c.text);
    }
}

TEST(AbiBlackLevels, PatternsAverageByColour) {
    std::uint8_t rggb[36]{};
    // The colour table is 6 x 6 and stored row by row, so the second row of the pattern starts at
    // index 6, not 2. The codes are 0 for red, 1 for green and 2 for blue.
    rggb[0] = 0, rggb[1] = 1, rggb[6] = 1, rggb[7] = 2;
    const std::uint32_t four[] = {100, 200, 300, 400};
    // The four levels lie on the pattern R G / G B. Red takes 100, green the mean of its two
    // positions, (200 + 300) / 2 = 250, and blue 400.
    auto levels = black_levels(Blacklevel::create(four, 2, 2, 1), 0, rggb);
    EXPECT_EQ(levels, (std::array<float, 3>{100, 250, 400}));

    const std::uint32_t one[] = {64};
    // A single level holds for the three colours alike, and a default Blacklevel, which has no
    // levels set, counts as zero.
    EXPECT_EQ(black_levels(Blacklevel::create(one, 1, 1, 1), 0, rggb), (std::array<float, 3>{64, 64, 64}));
    EXPECT_EQ(black_levels(Blacklevel{}, 0, rggb), (std::array<float, 3>{0, 0, 0}));

    // Linear RGB with three samples per position.
    std::uint8_t none[36]{};
    // Two positions with three levels each, averaged per channel: (10 + 12) / 2 = 11, (20 + 22) /
    // 2 = 21 and (30 + 32) / 2 = 31. The colour table stays zero because the kind 2 passed below
    // marks linear RGB.
    const std::uint32_t rgb[] = {10, 20, 30, 12, 22, 32};
    EXPECT_EQ(black_levels(Blacklevel::create(rgb, 2, 1, 3), 2, none), (std::array<float, 3>{11, 21, 31}));
    // Linear RGB with one level per position: all green, red and blue take the first value.
    const std::uint32_t grey[] = {8, 12};
    // Green is the mean of both positions, (8 + 12) / 2 = 10, while red and blue stay at the first
    // level, 8.
    EXPECT_EQ(black_levels(Blacklevel::create(grey, 2, 1, 1), 2, none), (std::array<float, 3>{8, 10, 8}));
}

// Follows one good image and its metadata into the record. The sources are kept apart: size,
// colours, levels and names come from the image, the orientation and shooting data from the
// metadata.
TEST(AbiDecode, FillsEveryField) {
    FakeDecoder decoder;
    decoder.metadata->exif.orientation = 6;
    decoder.metadata->exif.iso_speed_ratings = 200;
    decoder.metadata->exif.fnumber = Rational{28, 10};
    decoder.metadata->exif.exposure_time = Rational{1, 250};
    decoder.metadata->exif.focal_length = Rational{50, 1};
    decoder.metadata->exif.exposure_bias = SRational{-1, 3};
    // Longer than the name field, so the check on out.make below also covers the cut to 63 bytes
    // on the way through decode_with.
    decoder.image.clean_make = std::string(70, 'M');
    RawDecodeOutput out{};
    auto r = decode_with(decoder, RawSource::from_vec({}), out);
    // Must stop the test on failure, because the lines below read through out.samples.
    ASSERT_TRUE(r.has_value()) << r.error().text;
    EXPECT_EQ(out.width, 4u);
    EXPECT_EQ(out.height, 2u);
    ASSERT_EQ(out.sample_count, 8u);
    EXPECT_EQ(out.samples[7], 8);
    EXPECT_EQ(out.cfa_kind, 0u);
    // Indices 0, 1, 6 and 7 are the top left 2 x 2 corner of the six-wide table, which must read R
    // G / G B.
    EXPECT_EQ(out.cfa_colors[0], 0);
    EXPECT_EQ(out.cfa_colors[1], 1);
    EXPECT_EQ(out.cfa_colors[6], 1);
    EXPECT_EQ(out.cfa_colors[7], 2);
    EXPECT_EQ(out.white_level, 4095.0f);
    EXPECT_EQ(out.bits_per_sample, 12u);
    EXPECT_EQ(out.wb_multipliers[0], 2.0f);
    EXPECT_EQ(out.wb_multipliers[1], 1.0f);
    EXPECT_EQ(out.wb_multipliers[2], 1.5f);
    EXPECT_EQ(out.color_matrix[8], 9.0f);
    // bayer() sets neither a crop nor an active area, so both fall back to the whole frame: index
    // 2 is the width, 4, and index 3 the height, 2.
    EXPECT_EQ(out.crop[2], 4u);
    EXPECT_EQ(out.active_area[3], 2u);
    EXPECT_EQ(out.orientation, 6);
    EXPECT_EQ(out.iso, 200u);
    // The aperture is handed over as a quotient, 28 / 10 = 2.8, while the exposure time below
    // keeps its numerator and denominator, so 1/250 arrives without rounding.
    EXPECT_FLOAT_EQ(out.f_number, 2.8f);
    EXPECT_EQ(out.exposure_time[1], 250u);
    EXPECT_EQ(out.focal_length, 50.0f);
    EXPECT_FLOAT_EQ(out.exposure_bias, -1.0f / 3.0f);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out.make)), std::string(63, 'M'));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out.model)), "Model");
    // On success the sample buffer belongs to the caller and comes from malloc, so each test that
    // decodes successfully has to free it.
    std::free(out.samples);
}

// Images that are intact but that the interface can't express. They share code 1 and differ in
// their text, so the host can tell the user the reason.
TEST(AbiDecode, FailuresHaveTheirCodes) {
    struct Case {
        const char* name;
        // Applied to the image of a fresh FakeDecoder, so no case sees the change of another.
        void (*change)(RawImage&);
        std::int32_t code;
        const char* text;
    };
    // The short matrix still has its D65 entry, but with 8 coefficients where 9 are needed, and is
    // reported just like a missing one. The filter array cases show that RGB colours aren't
    // enough: the array's size has to be one the record can hold.
    const Case cases[] = {
        {"two samples", [](RawImage& i) { i.cpp = 2; }, 1, "sensor data with neither a colour filter array nor linear RGB"},
        {"rotated", [](RawImage& i) { i.rotation_width = 10; }, 1, "rotated (Super CCD) sensors"},
        {"CYGM", [](RawImage& i) {
             i.photometric = RawPhotometricInterpretation::mosaic(CfaConfig{*Cfa::parse("CYGM"), {}, false});
         }, 1, "colour filter arrays other than RGB"},
        {"no matrix", [](RawImage& i) { i.color_matrix.clear(); }, 1, "camera without a colour matrix"},
        {"short matrix", [](RawImage& i) { i.color_matrix[Illuminant::D65].resize(8); }, 1, "camera without a colour matrix"},
        {"float", [](RawImage& i) { i.data.samples = SampleBuffer<float>(8); }, 1, "floating-point sensor data"},
        {"2 x 8", [](RawImage& i) {
             i.photometric = RawPhotometricInterpretation::mosaic(CfaConfig{*Cfa::parse("RGGBRGGBRGGBRGGB"), {}, false});
         }, 1, "2x8 colour filter arrays"},
        {"12 x 12", [](RawImage& i) {
             std::string pattern;
             // 36 repeats of four letters give 144, the number of cells in a 12 x 12 array.
             for (int k = 0; k < 36; ++k) pattern += "RGGB";
             i.photometric = RawPhotometricInterpretation::mosaic(CfaConfig{*Cfa::parse(pattern), {}, false});
         }, 1, "12x12 colour filter arrays"},
    };
    for (const auto& c : cases) {
        FakeDecoder decoder;
        c.change(decoder.image);
        RawDecodeOutput out;
        // A visible pattern instead of zeros: if a failing call wrote to the record before it gave
        // up, the width would no longer read 0xABABABAB.
        std::memset(&out, 0xAB, sizeof out);
        auto r = decode_with(decoder, RawSource::from_vec({}), out);
        ASSERT_FALSE(r.has_value()) << c.name;
        EXPECT_EQ(r.error().code, c.code) << c.name;
        EXPECT_EQ(r.error().text, c.text) << c.name;
        EXPECT_EQ(out.width, 0xABABABABu) << "a failed call leaves the record untouched";
    }
}

// Errors that come from the decoder itself and not from the image. Code 1 tells the host that the
// file is of an unsupported kind, code 2 that reading it failed.
TEST(AbiDecode, DecoderErrorsHaveTheirCodes) {
    struct Case {
        BriscoError error;
        std::int32_t code;
        std::string text;
    };
    // The first and the last error are both made by decoder_failed, yet get different codes, so
    // the conversion has to look at the text to recognise the Nikon compression. Texts it doesn't
    // single out keep their wording behind a general prefix.
    const Case cases[] = {
        {BriscoError::decoder_failed("NEF: HighEfficency compression"), 1, "Nikon High Efficiency RAW can't be read yet"},
        {BriscoError::not_in_this_build("NEF"), 1, "NEF files are not supported by this build"},
        {BriscoError::decoder_failed("ljpeg: the scan ended early"), 2,
         "Failed to decode image, possibly corrupt image: ljpeg: the scan ended early"},
    };
    for (const auto& c : cases) {
        FakeDecoder decoder;
        decoder.failure = c.error;
        RawDecodeOutput out{};
        auto r = decode_with(decoder, RawSource::from_vec({}), out);
        ASSERT_FALSE(r.has_value()) << c.text;
        EXPECT_EQ(r.error().code, c.code) << c.text;
        EXPECT_EQ(r.error().text, c.text);
    }
}

// An X-Trans pattern repeats after six rows and six columns, so its 36 letters fill the table one
// to one and index i of the table is letter i of the pattern. The kind changes from 0 to 1.
TEST(AbiDecode, XTransFillsTheWholeSixBySixTable) {
    constexpr std::string_view pattern = "GGRGGBGGBGGRBRGRBGGGBGGRGGRGGBRBGBRG";
    FakeDecoder decoder;
    decoder.image.photometric =
        RawPhotometricInterpretation::mosaic(CfaConfig{*Cfa::parse(pattern), {}, false});
    RawDecodeOutput out{};
    auto r = decode_with(decoder, RawSource::from_vec({}), out);
    ASSERT_TRUE(r.has_value()) << r.error().text;
    EXPECT_EQ(out.cfa_kind, 1u);
    for (std::size_t i = 0; i < 36; ++i)
        EXPECT_EQ(out.cfa_colors[i], pattern[i] == 'R' ? 0 : pattern[i] == 'G' ? 1 : 2) << i;
    std::free(out.samples);
}

// Order of the sources for the matrix: D65 in the other tests, then another illuminant, then
// xyz_to_cam. The baseline image without a matrix fails with code 1, so it is the value written to
// xyz_to_cam that saves the second decode here.
TEST(AbiDecode, MatrixFallsBackToOtherIlluminantsAndXyzToCam) {
    FakeDecoder decoder;
    decoder.image.color_matrix.clear();
    decoder.image.color_matrix[Illuminant::A] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    RawDecodeOutput out{};
    ASSERT_TRUE(decode_with(decoder, RawSource::from_vec({}), out).has_value());
    EXPECT_EQ(out.color_matrix[0], 9.0f);
    // Freed before the record is used again, because the next decode stores a new pointer over
    // this one.
    std::free(out.samples);

    decoder.image.color_matrix.clear();
    decoder.image.xyz_to_cam[0] = {0.5f, 0, 0};
    ASSERT_TRUE(decode_with(decoder, RawSource::from_vec({}), out).has_value());
    EXPECT_EQ(out.color_matrix[0], 0.5f);
    std::free(out.samples);
}

// One unusable coefficient makes the whole balance neutral, not just its own channel. In the
// second set green is 0 and red is a good 2, yet red comes out as 1. The fourth value is not
// judged: the baseline image has NaN there and keeps its balance.
TEST(AbiDecode, WhiteBalanceWithZeroOrNanIsNeutral) {
    for (auto wb : {std::array<float, 4>{NAN, 1, 1, 0}, std::array<float, 4>{2, 0, 1, 0}}) {
        FakeDecoder decoder;
        decoder.image.wb_coeffs = wb;
        RawDecodeOutput out{};
        ASSERT_TRUE(decode_with(decoder, RawSource::from_vec({}), out).has_value());
        EXPECT_EQ(out.wb_multipliers[0], 1.0f);
        EXPECT_EQ(out.wb_multipliers[2], 1.0f);
        std::free(out.samples);
    }
}

// Damaged metadata must not cost the user the photo: the decode succeeds, and the orientation
// comes from the image, where Rotate90 is the EXIF value 6.
TEST(AbiDecode, MetadataErrorKeepsTheImageOrientation) {
    FakeDecoder decoder;
    decoder.metadata = std::unexpected(BriscoError::decoder_failed("damaged EXIF"));
    decoder.image.orientation = Orientation::Rotate90;
    RawDecodeOutput out{};
    ASSERT_TRUE(decode_with(decoder, RawSource::from_vec({}), out).has_value());
    EXPECT_EQ(out.orientation, 6);
    // Shooting data that couldn't be read has to be recognisable as absent: 0 for the ISO and the
    // exposure time, NaN for the aperture.
    EXPECT_EQ(out.iso, 0u);
    EXPECT_TRUE(std::isnan(out.f_number));
    EXPECT_EQ(out.exposure_time[0], 0u);
    std::free(out.samples);
}

// The same metadata error gives two results, depending on an environment variable. Without it a
// missing lens is tolerated like other metadata errors; with it the decode fails.
TEST(AbiDecode, UnknownLensFailsOnlyWhenAskedTo) {
    FakeDecoder decoder;
    decoder.metadata = std::unexpected(BriscoError::decoder_failed(
        "No lens definition found in database, search parameters: <EMPTY>."));
    RawDecodeOutput out{};
    ::unsetenv("BRISCO_FAIL_NO_LENS");
    ASSERT_TRUE(decode_with(decoder, RawSource::from_vec({}), out).has_value());
    std::free(out.samples);
    ::setenv("BRISCO_FAIL_NO_LENS", "1", 1);
    // The result is kept and checked after the variable is removed again. The environment belongs
    // to the whole process, and an ASSERT that left the test earlier would change the tests that
    // run after it.
    auto r = decode_with(decoder, RawSource::from_vec({}), out);
    ::unsetenv("BRISCO_FAIL_NO_LENS");
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().code, 2);
    EXPECT_NE(r.error().text.find("No lens definition found"), std::string::npos);
}

TEST(AbiPreview, ChannelsConvertToRgba) {
    // 16 bits become 8 by scaling with rounding, which amounts to a division by 257. 128 / 257 is
    // just under a half and gives 0; 129 / 257 is just over it and gives 1. Taking the high byte
    // would give 0 for both.
    decoders::PreviewImage grey16{decoders::PreviewImage::Kind::Grey16, 2, 1, std::vector<std::uint16_t>{128, 129}};
    auto g = to_rgba(grey16);
    ASSERT_EQ(g.pixels.size(), 8u);
    // Four bytes per pixel, so index 4 is the red of the second pixel and index 7 its alpha, which
    // is opaque.
    EXPECT_EQ(g.pixels[0], 0);
    EXPECT_EQ(g.pixels[4], 1);
    EXPECT_EQ(g.pixels[7], 255);

    // Floating-point channels are scaled by 255 and limited to the range: 0.5 gives 127.5 and
    // rounds to 128, 1.5 stops at 255 and -0.2 at 0.
    decoders::PreviewImage f{decoders::PreviewImage::Kind::RgbF32, 1, 1, std::vector<float>{0.5f, 1.5f, -0.2f}};
    auto c = to_rgba(f);
    EXPECT_EQ(c.pixels[0], 128);
    EXPECT_EQ(c.pixels[1], 255);
    EXPECT_EQ(c.pixels[2], 0);
    EXPECT_EQ(c.pixels[3], 255);

    decoders::PreviewImage rgb8{decoders::PreviewImage::Kind::Rgb8, 1, 1, std::vector<std::uint8_t>{1, 2, 3}};
    auto e = to_rgba(rgb8);
    EXPECT_EQ(e.pixels[2], 3);
}

TEST(AbiWhiteBalance, NormalisedToGreen) {
    // Four values go in as red, green, green, blue, and three come out as red, green, blue with
    // NaN behind them. With green at 500, red is 1000 / 500 = 2 and blue 800 / 500 = 1.6, so blue
    // moves from index 3 to index 2.
    auto w = decoders::normalize_wb({1000, 500, 500, 800}, "NEF", "brisco::decoders::nef");
    EXPECT_EQ(w[0], 2.0f);
    EXPECT_EQ(w[1], 1.0f);
    EXPECT_EQ(w[2], 1.6f);
    EXPECT_TRUE(std::isnan(w[3]));
    // With a green of zero the division gives infinity for red, while green itself stays 0 and
    // doesn't become the NaN of 0 / 0.
    auto z = decoders::normalize_wb({2, 0, 0, 1.5f}, "RAF", "brisco::decoders::raf");
    EXPECT_TRUE(std::isinf(z[0]));
    EXPECT_EQ(z[1], 0.0f);
    // A NaN stays in its own channel; blue is still 800 / 500.
    auto n = decoders::normalize_wb({NAN, 500, 500, 800}, "ORF", "brisco::decoders::orf");
    EXPECT_TRUE(std::isnan(n[0]));
    EXPECT_EQ(n[2], 1.6f);
}

}  // namespace abi_test
