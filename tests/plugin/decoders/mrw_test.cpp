// Minolta MRW: header blocks, packed and unpacked samples, the WBG white balance and the EXIF
// data of the TTW block.
#include "abi/convert.hpp"
#include "base/log.hpp"
#include "fixtures/bytes.hpp"
#include "fixtures/jfif_builder.hpp"
#include "makers_b.hpp"

namespace mrw_test {

using namespace brisco;
using namespace makers_b;
using fixtures::ByteVec;
using fixtures::Dir;
using fixtures::Field;
using fixtures::put_be;

// What mrw_file() writes. The defaults describe a valid 4 x 2 file of 16-bit samples; tests switch
// off a block or change one value to reach a single fault. The white balance words are stored in
// file order, whose meaning depends on the camera's hints.
struct Mrw {
    std::string model = "MRW TEST";
    std::uint16_t width = 4, height = 2;
    bool packed = false;
    std::array<std::uint16_t, 4> wb{500, 256, 256, 400};
    bool with_prd = true, with_ttw = true;
};

// The length counts the body alone, not the eight bytes of id and length before it.
void block(ByteVec& out, std::uint32_t id, const ByteVec& body) {
    put_be(out, id, 4);
    put_be(out, body.size(), 4);
    fixtures::put_bytes(out, body);
}

// Lays out the magic, the total length of the blocks, the blocks, then the samples. The samples
// therefore start at 8 plus the blocks' size, and with empty data the file ends exactly where they
// should begin.
ByteVec mrw_file(const Mrw& m, const ByteVec& data) {
    ByteVec blocks;
    if (m.with_prd) {
        ByteVec prd(24, 0);
        // Height comes before width, both big-endian: a 4 x 2 frame gives the bytes 0, 2, 0, 4
        // from index 8.
        prd[8] = static_cast<std::uint8_t>(m.height >> 8);
        prd[9] = static_cast<std::uint8_t>(m.height);
        prd[10] = static_cast<std::uint8_t>(m.width >> 8);
        prd[11] = static_cast<std::uint8_t>(m.width);
        // This byte tells the decoder how samples are stored: 12 bits each when packed, 16 when
        // not.
        prd[16] = m.packed ? 12 : 16;
        block(blocks, 0x00505244, prd);
    }
    // Four bytes precede the levels, so the first word sits at offset 4 of the body.
    ByteVec wbg(4, 0);
    for (auto v : m.wb) put_be(wbg, v, 2);
    block(blocks, 0x00574247, wbg);
    block(blocks, 0x00524946, ByteVec(6, 0xAB));  // RIF: skipped
    if (m.with_ttw) {
        fixtures::TiffFile tiff;
        tiff.order = fixtures::Order::Big;
        Dir exif;
        exif.add(0x8827, Field::short_({400}));
        Dir root;
        // The TTW block is a complete TIFF file of its own. Its make and model select the camera
        // row, which is how m.model picks the hints a test runs with.
        root.add(0x010F, Field::ascii("Minolta Co., Ltd.")).add(0x0110, Field::ascii(m.model)).exif(exif);
        tiff.chain = {root};
        block(blocks, 0x00545457, tiff.build().bytes);
    }
    // The explicit length is needed because the magic starts with a zero byte, where a plain C
    // string would end.
    ByteVec out = fixtures::text_bytes(std::string_view("\0MRM", 4));
    put_be(out, blocks.size(), 4);
    fixtures::put_bytes(out, blocks);
    fixtures::put_bytes(out, data);
    return out;
}

ByteVec be16_words(const std::vector<std::uint16_t>& s) {
    ByteVec out;
    for (auto v : s) put_be(out, v, 2);
    return out;
}

// Packs two samples into three bytes, high bits first: 10 and 20 become 00 A0 14. The count must
// be even, since each step reads a pair, and values must not exceed 4095.
ByteVec be12_packed(const std::vector<std::uint16_t>& s) {
    ByteVec out;
    for (std::size_t i = 0; i < s.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(s[i] >> 4));
        out.push_back(static_cast<std::uint8_t>((s[i] << 4) | (s[i + 1] >> 8)));
        out.push_back(static_cast<std::uint8_t>(s[i + 1]));
    }
    return out;
}

// Eight samples for a 4 x 2 frame. All fit in 12 bits and one is the maximum, 4095, so the same
// frame survives both storage forms unchanged.
const std::vector<std::uint16_t> FRAME = {10, 20, 30, 4095, 1000, 2000, 3000, 4000};

TEST(Mrw, PackedAndUnpackedSamples) {
    for (bool packed : {false, true}) {
        Mrw m;
        m.packed = packed;
        const auto file = RawSource::from_vec(mrw_file(m, packed ? be12_packed(FRAME) : be16_words(FRAME)));
        auto d = decoder_of(file);
        ASSERT_TRUE(d) << d.error().message();
        EXPECT_EQ((*d)->format_hint(), decoders::FormatHint::Mrw);
        auto img = (*d)->raw_image(file, {}, false);
        ASSERT_TRUE(img) << img.error().message();
        EXPECT_EQ(img->width, 4u);
        EXPECT_EQ(img->height, 2u);
        EXPECT_EQ(std::vector<std::uint16_t>(samples(*img), samples(*img) + 8), FRAME);
        // Red is 500 / 256 and blue 400 / 256. The fourth coefficient is NaN, which equals
        // nothing, so expect_wb tests it with isnan.
        expect_wb(img->wb_coeffs, {1.953125f, 1.0f, 1.5625f, NAN});
        EXPECT_EQ(img->clean_model, "MRW Test");
    }
}

TEST(Mrw, WhiteBalanceFromTheWbgBlock) {
    struct Case {
        std::string model;
        std::array<std::uint16_t, 4> wbg;
        std::array<float, 4> expected;
    };
    // The plain camera reads red, green, green, blue. With the swapped_wb hint green comes first,
    // then blue, then red: 256, 400, 500 gives 500 / 256 and 400 / 256, the same result as the
    // plain order.
    const Case cases[] = {
        {"MRW TEST", {500, 256, 256, 400}, {1.953125f, 1.0f, 1.5625f, NAN}},
        {"MRW SWAPPED", {256, 400, 500, 0}, {1.953125f, 1.0f, 1.5625f, NAN}},
        // Blue 0 is no normal number and stays 0.
        {"MRW TEST", {500, 256, 256, 0}, {1.953125f, 1.0f, 0.0f, NAN}},
    };
    for (const auto& c : cases) {
        Mrw m;
        m.model = c.model;
        m.wb = c.wbg;
        const auto file = RawSource::from_vec(mrw_file(m, be16_words(FRAME)));
        auto d = decoder_of(file);
        ASSERT_TRUE(d) << d.error().message();
        auto img = (*d)->raw_image(file, {}, false);
        ASSERT_TRUE(img) << img.error().message();
        expect_wb(img->wb_coeffs, c.expected);
    }
}

TEST(Mrw, FileEndsBeforeOrAtTheData) {
    Mrw m;
    auto bytes = mrw_file(m, {});
    // No samples were appended, so the file's size is also the offset at which the data should
    // start.
    const std::size_t offset = bytes.size();
    {
        const auto file = RawSource::from_vec(bytes);
        auto d = decoder_of(file);
        ASSERT_TRUE(d) << d.error().message();
        // An offset equal to the file size still yields a view, an empty one; the unpacker then
        // refuses it, as 4 x 2 samples of two bytes need 16.
        EXPECT_EQ(outcome((*d)->raw_image(file, {}, false)),
                  "Failed to decode image, possibly corrupt image: decompress_12be_unpacked(): buffer too short (0 < "
                  "16)");
        // The decoder reads the file it is handed: one that ends a byte before the data.
        bytes.pop_back();
        EXPECT_EQ(outcome((*d)->raw_image(RawSource::from_vec(bytes), {}, false)),
                  fmt::format("Failed to decode image, possibly corrupt image: I/O Error without context: "
                              "subview_until_eof(): Offset {} is behind EOF",
                              offset));
    }
}

TEST(Mrw, HeaderFaults) {
    Mrw no_prd;
    no_prd.with_prd = false;
    // Both missing blocks are reported when the decoder is created, before any image is asked for.
    EXPECT_EQ(outcome(decoder_of(RawSource::from_vec(mrw_file(no_prd, {})))),
              "Failed to decode image, possibly corrupt image: MRW: no PRD block found");
    Mrw no_ttw;
    no_ttw.with_ttw = false;
    EXPECT_EQ(outcome(decoder_of(RawSource::from_vec(mrw_file(no_ttw, {})))),
              "Failed to decode image, possibly corrupt image: MRW: no TTW block found");
    // A block length past the end of the file.
    auto bytes = mrw_file(Mrw{}, {});
    // Index 12 follows the magic, the total length and the first block's id, so it is the top byte
    // of that block's length: 24 turns into 0x7F000018.
    bytes[12] = 0x7F;
    EXPECT_NE(outcome(decoder_of(RawSource::from_vec(bytes))).find("file may be truncated"), std::string::npos);
    // Only the magic.
    EXPECT_NE(outcome(decoder_of(RawSource::from_vec(fixtures::text_bytes(std::string_view("\0MRM", 4))))),
              "ok");
}

TEST(Mrw, MetadataFromTheTtwBlock) {
    const auto file = RawSource::from_vec(mrw_file(Mrw{}, be16_words(FRAME)));
    auto d = decoder_of(file);
    ASSERT_TRUE(d);
    auto m = (*d)->raw_metadata(file, {});
    ASSERT_TRUE(m);
    // The 400 was written as tag 0x8827 in the EXIF directory of the TTW block, so this shows that
    // the embedded TIFF is read for metadata too.
    EXPECT_EQ(m->exif.iso_speed_ratings, 400);
    EXPECT_FALSE((*d)->format_dump());
    expect_named_metadata(mrw_file(Mrw{}, be16_words(FRAME)));
}

// Konica Minolta JPEG files: 16-bit samples at the first APP1 segment's offset plus its length
// plus the camera's offset correction (4 here: the segment's marker and EOI); the white balance
// found by scanning for a level quadruple.

ByteVec minolta_jpeg(std::optional<ByteVec> note, const ByteVec& data) {
    Dir exif;
    // Without a note the tag is left out altogether, which is a different case from a note with
    // unusable content: the former logs a warning.
    if (note) exif.add(37500, Field::undefined(*note));
    Dir root;
    root.add(0x010F, Field::ascii("Konica Minolta Photo Imaging, Inc.")).add(0x0110, Field::ascii("JPEG TEST")).exif(
        exif);
    fixtures::TiffFile tiff;
    tiff.order = fixtures::Order::Big;
    tiff.chain = {root};
    ByteVec out = fixtures::JpegWriter().soi().app1_exif(tiff.build().bytes).eoi().bytes();
    fixtures::put_bytes(out, data);
    return out;
}

ByteVec mly_note(std::vector<std::uint16_t> words) {
    ByteVec note = fixtures::text_bytes("MLY0");
    for (auto w : words) put_be(note, w, 2);
    return note;
}

TEST(MrwJpeg, SixteenBitSamplesAfterTheFirstApp1) {
    struct Case {
        std::optional<ByteVec> note;
        std::array<float, 4> expected;
        bool warned;
    };
    // The scan accepts 300, 400, 256, 256 as red, blue and two greens. With 700 in place of 400 no
    // quadruple is found and the coefficients stay at 1, as they do for a note that doesn't start
    // with MLY. A missing note is the one case that warns.
    const Case cases[] = {
        {mly_note({1, 300, 400, 256, 256, 7}), {300.0f / 256, 1.0f, 400.0f / 256, NAN}, false},
        {mly_note({1, 300, 700, 256, 256, 7}), {1.0f, 1.0f, 1.0f, NAN}, false},
        {fixtures::text_bytes("XYZ-300-400"), {1.0f, 1.0f, 1.0f, NAN}, false},
        {std::nullopt, {1.0f, 1.0f, 1.0f, NAN}, true},
    };
    for (const auto& c : cases) {
        // The capture must exist before the decoder is created, so that messages from creation and
        // from decoding are both seen.
        base::log::Capture log;
        const auto bytes = minolta_jpeg(c.note, be16_words(FRAME));
        const auto file = RawSource::from_vec(bytes);
        auto d = decoder_of(file);
        ASSERT_TRUE(d) << d.error().message();
        auto img = (*d)->raw_image(file, {}, false);
        ASSERT_TRUE(img) << img.error().message();
        EXPECT_EQ(std::vector<std::uint16_t>(samples(*img), samples(*img) + 8), FRAME);
        expect_wb(img->wb_coeffs, c.expected);
        EXPECT_EQ(log.contains("brisco::decoders::mrw", "Makernotes not found, fall back to defaults!"), c.warned);
    }
    // The data offset lies behind the end: the file is cut in the EOI marker.
    auto cut = minolta_jpeg(mly_note({}), {});
    const auto file = RawSource::from_vec(cut);
    auto d = decoder_of(file);
    ASSERT_TRUE(d) << d.error().message();
    EXPECT_NE(outcome((*d)->raw_image(file, {}, false)).find("decompress_16be(): buffer too short (0 < 16)"),
              std::string::npos);
}

// Through the C interface's conversion with the shipped camera database.
TEST(MrwAbi, DecodeRecordOfAShippedCamera) {
    Mrw m;
    m.model = "DiMAGE 7";
    const auto file = RawSource::from_vec(mrw_file(m, be16_words(FRAME)));
    RawDecodeOutput out{};
    auto r = brisco::abi::decode_source(file, out);
    ASSERT_TRUE(r) << r.error().text;
    EXPECT_EQ(out.width, 4u);
    EXPECT_EQ(out.height, 2u);
    // This check has to be fatal: the next line copies eight samples through a raw pointer.
    ASSERT_EQ(out.sample_count, 8u);
    EXPECT_EQ(std::vector<std::uint16_t>(out.samples, out.samples + 8), FRAME);
    // The fixture writes no white level, so this value comes from the shipped camera row.
    EXPECT_FLOAT_EQ(out.white_level, 3965.0f);
    EXPECT_FLOAT_EQ(out.wb_multipliers[0], 1.953125f);
    EXPECT_FLOAT_EQ(out.wb_multipliers[2], 1.5625f);
    EXPECT_STREQ(reinterpret_cast<const char*>(out.make), "Minolta");
    EXPECT_STREQ(reinterpret_cast<const char*>(out.model), "DiMAGE 7");
    EXPECT_EQ(out.iso, 400u);
    // The caller owns the sample buffer and releases it with free, after the last read of it.
    std::free(out.samples);
}

}  // namespace mrw_test
