// Samsung SRW: the layout by Compression and BitsPerSample, and the white balance from the
// maker note's levels and blacks.
#include "brisco/decoders/srw.hpp"

#include "fixtures/maker_builders.hpp"
#include "maker_cameras.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace srw_test {

using namespace brisco;
using namespace brisco::decoders;
using fixtures::SrwSpec;
using maker_test::cameras;
using maker_test::source;

// Checks how Samsung files are told apart by compression, bit depth and block table, and how the
// white balance is worked out. This helper describes a file that can decode: the strip runs 0x12,
// 0x34, 0x56 and on, so byte order can be read off a sample in hex, and levels and blacks are
// filled in because raw_image fails without them. Tests then alter single fields, and open() and
// decode() build the file, create the decoder and ask for the image.
SrwSpec spec(std::uint16_t compression, std::uint16_t bps, std::size_t strip_bytes) {
    SrwSpec s;
    s.compression = compression;
    s.bps = bps;
    for (std::size_t i = 0; i < strip_bytes; ++i) s.strip.push_back(static_cast<std::uint8_t>(0x12 + i * 0x22));
    s.levels = std::vector<std::uint32_t>{1000, 2000, 2000, 1500};
    s.blacks = std::vector<std::uint32_t>{0, 0, 0, 0};
    return s;
}

struct Opened {
    RawSource file;
    std::optional<SrwDecoder> decoder;
};

// The reader is moved into the decoder, while the source stays in the returned struct for the
// calls that follow.
Opened open(const SrwSpec& s) {
    Opened o{source(fixtures::build_srw(s)), std::nullopt};
    Cursor cursor(o.file.bytes());
    auto tiff = formats::tiff::TiffReader::create(cursor, false);
    EXPECT_TRUE(tiff);
    auto d = SrwDecoder::create(o.file, std::move(*tiff), cameras());
    EXPECT_TRUE(d) << d.error().message();
    if (d) o.decoder.emplace(std::move(*d));
    return o;
}

BriscoResult<RawImage> decode(const SrwSpec& s) {
    auto o = open(s);
    return o.decoder->raw_image(o.file, {}, false);
}

std::string error_of(const BriscoResult<RawImage>& r) { return r ? std::string("<decoded>") : r.error().message(); }

TEST(Srw, LayoutsThatDecode) {
    // Unpacked 12 and 14 bits in 16-bit little-endian words.
    auto img = decode(spec(32769, 12, 16));
    ASSERT_TRUE(img) << img.error().message();
    // Bytes 0x12, 0x34 form the word 0x3412, and at 12 bits the top four are dropped, leaving
    // 0x412. At 14 bits, below, 0x3412 fits and stays whole.
    EXPECT_EQ((*img->data.integer())[0], 0x0412u);
    img = decode(spec(32769, 14, 16));
    ASSERT_TRUE(img) << img.error().message();
    EXPECT_EQ((*img->data.integer())[0], 0x3412u);
    img = decode(spec(32770, 14, 16));
    ASSERT_TRUE(img) << img.error().message();

    // Packed 12-bit: little-endian only for cameras with the hint.
    auto s = spec(32770, 12, 12);
    img = decode(s);
    ASSERT_TRUE(img) << img.error().message();
    // High bits first: 0x12 and the upper half of 0x34 give 0x123.
    EXPECT_EQ((*img->data.integer())[0], 0x123u);
    s.model = "NX-LE";
    img = decode(s);
    ASSERT_TRUE(img) << img.error().message();
    // Low bits first: the lower half of 0x34 goes above 0x12, giving 0x412 from the same bytes.
    EXPECT_EQ((*img->data.integer())[0], 0x412u);
    EXPECT_EQ(img->photometric.cfa.cfa.name, "RGGB");
    EXPECT_EQ(img->blacklevel, Blacklevel::create(std::vector<std::uint32_t>{0, 0, 0, 0}, 2, 2, 1));
    EXPECT_EQ(img->whitelevel.levels, std::vector<std::uint32_t>{4095});
}

TEST(Srw, LayoutsThatDoNot) {
    struct Case {
        std::uint16_t compression, bps;
        std::optional<std::uint32_t> block_table;
        bool unsupported;
        std::string text;
    };
    // With compression 32770 a block table selects the compressed layout before the bit depth
    // matters: 16 bits with a table at 8 reports version 1, not a bad depth. A table offset of 0
    // or one past the end means a damaged file, so those two aren't reported as unsupported.
    const Case cases[] = {
        {32769, 16, std::nullopt, true, "SRW: Don't know how to handle bps 16"},
        {32770, 10, std::nullopt, true, "SRW: Don't know how to handle bps 10"},
        {32770, 16, 8, true, "Samsung compressed raw data (version 1) isn't decoded by this build"},
        {32770, 12, 0, false, "Surely this can't be the start of the file"},
        {32770, 12, 1u << 30, false, "subview_until_eof(): Offset 1073741824 is behind EOF"},
        {32772, 12, std::nullopt, true, "Samsung compressed raw data (version 2) isn't decoded by this build"},
        {32773, 14, std::nullopt, true, "Samsung compressed raw data (version 3) isn't decoded by this build"},
        {32771, 12, std::nullopt, true, "SRW: Don't know how to handle compression 32771"},
    };
    for (const auto& c : cases) {
        auto s = spec(c.compression, c.bps, 16);
        s.block_table = c.block_table;
        const auto r = decode(s);
        ASSERT_FALSE(r) << c.text;
        EXPECT_EQ(r.error().is_unsupported(), c.unsupported) << c.text;
        EXPECT_NE(error_of(r).find(c.text), std::string::npos) << error_of(r);
        // The unsupported errors also have to name the camera.
        if (c.unsupported) {
            EXPECT_NE(error_of(r).find("make: 'SAMSUNG'"), std::string::npos);
        }
    }
}

TEST(Srw, WhiteBalanceFromLevelsAndBlacks) {
    auto img = decode(spec(32769, 12, 16));
    ASSERT_TRUE(img);
    // Each level is divided by 4096: 1000 / 4096 = 0.244140625, 2000 / 4096 and 1500 / 4096. The
    // divisor is a power of two, so the floats are exact and can be compared with EXPECT_EQ.
    EXPECT_EQ(img->wb_coeffs[0], 0.244140625f);
    EXPECT_EQ(img->wb_coeffs[1], 0.48828125f);
    EXPECT_EQ(img->wb_coeffs[2], 0.3662109375f);
    EXPECT_TRUE(std::isnan(img->wb_coeffs[3]));

    auto s = spec(32769, 12, 16);
    s.blacks = std::vector<std::uint32_t>{0, 0, 0};
    EXPECT_NE(error_of(decode(s)).find("SRW: RGGB Levels and Blacks don't have 4 elements"), std::string::npos);
    s.blacks.reset();
    EXPECT_NE(error_of(decode(s)).find("Couldn't find tag SrwMakernote::SrwRGGBBlacks"), std::string::npos);
    // The blacks are still missing here, yet the error names the levels, so the levels are looked
    // up first.
    s.levels.reset();
    EXPECT_NE(error_of(decode(s)).find("Couldn't find tag SrwMakernote::SrwRGGBLevels"), std::string::npos);
}

TEST(Srw, MetadataNamesTheCamera) {
    auto s = spec(32769, 12, 16);
    s.lens = 7;
    auto o = open(s);
    auto meta = o.decoder->raw_metadata(o.file, {});
    ASSERT_TRUE(meta) << meta.error().message();
    // The name comes out as the database spells it, not as the SAMSUNG that the error messages
    // quote.
    EXPECT_EQ(meta->make, "Samsung");
    EXPECT_EQ(meta->model, "NX-T");
    EXPECT_EQ(o.decoder->format_hint(), FormatHint::Srw);
}

}  // namespace srw_test
