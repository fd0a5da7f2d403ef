// ARRIRAW: the fixed header, the unpacker the camera's hint picks, short files and the metadata.
#include "makers_b.hpp"

#include <bit>
#include <cstring>

namespace ari_test {

using namespace brisco;
using namespace makers_b;

// Overwrites four existing bytes, low byte first, and never grows the vector, so b must reach at
// least to at + 4. 800 is stored as 20 03 00 00.
void put_u32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// 12-bit samples most significant bit first, in 32-bit little-endian words.
std::vector<std::uint8_t> pack_msb32(const std::vector<std::uint16_t>& s) {
    std::vector<bool> bits;
    for (auto v : s)
        for (int b = 11; b >= 0; --b) bits.push_back((v >> b) & 1);
    while (bits.size() % 32) bits.push_back(false);
    std::vector<std::uint8_t> out;
    for (std::size_t w = 0; w < bits.size(); w += 32) {
        std::uint32_t v = 0;
        // The earliest bit ends up highest in the word, and the low byte is then written first, so
        // each group of four bytes is reversed. Samples 1, 2, 3 begin with the word 0x00100200,
        // stored as 00 02 10 00.
        for (int b = 0; b < 32; ++b) v = (v << 1) | bits[w + b];
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    return out;
}

// Two samples in three bytes, low bits first.
std::vector<std::uint8_t> pack_le12(const std::vector<std::uint16_t>& s) {
    std::vector<std::uint8_t> out;
    // Reads samples in pairs, so the count must be even. 3 and 4095 become 03 F0 FF.
    for (std::size_t i = 0; i < s.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(s[i]));
        out.push_back(static_cast<std::uint8_t>((s[i] >> 8) | (s[i + 1] << 4)));
        out.push_back(static_cast<std::uint8_t>(s[i + 1] >> 4));
    }
    return out;
}

// Header values a test may vary; the defaults describe a 4 x 2 frame, which matches FRAME.
struct Header {
    std::string model = "TEST BE";
    std::uint32_t width = 4, height = 2;
    std::array<float, 3> wb{1.5f, 1.0f, 2.25f};
    std::vector<std::uint8_t> lens = to_bytes("  Arri Lens 35");
};

std::vector<std::uint8_t> ari_file(const Header& h, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> b(4096, 0);
    std::memcpy(b.data(), "ARRI", 4);
    // The data offset is the size of the header alone, so it is taken before the samples are
    // appended.
    put_u32(b, 8, static_cast<std::uint32_t>(b.size()));
    put_u32(b, 20, h.width);
    put_u32(b, 24, h.height);
    // The white balance is stored as the bit patterns of three floats, in bytes 100 to 111.
    for (int i = 0; i < 3; ++i) put_u32(b, 100 + 4 * i, std::bit_cast<std::uint32_t>(h.wb[i]));
    // This and the two later constants come back in the metadata test as exposure index 800,
    // exposure time 20833/1000000 and focal length 35000/1000.
    put_u32(b, 116, 800);
    put_u32(b, 396, 20833);
    // Text is copied without a length or terminator; the zeros already in the header end it.
    std::memcpy(b.data() + 668, h.model.data(), h.model.size());
    put_u32(b, 892, 35000);
    std::memcpy(b.data() + 920, h.lens.data(), h.lens.size());
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// Eight samples for a 4 x 2 frame, among them the 12-bit maximum 4095 and 2048, which has just the
// top bit set. They fill exactly three 32-bit words, or twelve bytes in either packing.
const std::vector<std::uint16_t> FRAME = {1, 2, 3, 4095, 100, 200, 300, 2048};

TEST(Ari, TheCameraHintPicksTheUnpacker) {
    struct Case {
        std::string model;
        std::vector<std::uint8_t> data;
    };
    const Case cases[] = {
        {"TEST BE", pack_msb32(FRAME)},
        {"TEST LE", pack_le12(FRAME)},
        // Only the exact hint "little-endian" counts.
        {"TEST LE2", pack_msb32(FRAME)},
    };
    // The two packings of FRAME differ in their bytes, so getting the samples back proves which
    // unpacker ran.
    for (const auto& c : cases) {
        Header h;
        h.model = c.model;
        const auto file = RawSource::from_vec(ari_file(h, c.data));
        auto d = decoder_of(file);
        ASSERT_TRUE(d) << d.error().message();
        EXPECT_EQ((*d)->format_hint(), decoders::FormatHint::Ari);
        auto img = (*d)->raw_image(file, {}, false);
        ASSERT_TRUE(img) << img.error().message();
        EXPECT_EQ(img->width, 4u);
        EXPECT_EQ(img->height, 2u);
        EXPECT_EQ(std::vector<std::uint16_t>(samples(*img), samples(*img) + 8), FRAME) << c.model;
        expect_wb(img->wb_coeffs, {1.5f, 1.0f, 2.25f, NAN});
        EXPECT_EQ(img->photometric.kind, RawPhotometricInterpretation::Kind::Cfa);
    }
}

TEST(Ari, ShortFilesAndDataFailWithTheViewText) {
    Header h;
    const auto full = RawSource::from_vec(ari_file(h, pack_msb32(FRAME)));
    // The decoder is built from a complete file and then handed damaged ones, which separates
    // failures while reading from failures in the constructor.
    auto d = decoder_of(full);
    ASSERT_TRUE(d);

    // 100 bytes: samples come from the padding, the white balance does not fit.
    auto head = ari_file(h, {});
    head.resize(100);
    // The data offset equals the file's end. A 2 x 2 frame takes 6 bytes, which the padding
    // covers, so the first thing missing is the white balance ending at byte 112.
    put_u32(head, 8, 100);
    put_u32(head, 20, 2);
    put_u32(head, 24, 2);
    const auto hundred = RawSource::from_vec(head);
    EXPECT_EQ(outcome((*d)->raw_image(hundred, {}, false)),
              "Failed to decode image, possibly corrupt image: I/O Error without context: subview(): Offset 0+112 is "
              "behind EOF");
    EXPECT_EQ(outcome((*d)->raw_metadata(hundred, {})),
              "Failed to decode image, possibly corrupt image: I/O Error without context: subview(): Offset 0+2712 "
              "is behind EOF");
    // One byte less puts the stored data offset of 100 itself past the end, so the failure now
    // comes from the sample data.
    head.resize(99);
    EXPECT_NE(outcome((*d)->raw_image(RawSource::from_vec(head), {}, false)).find("Offset 0+100 is behind EOF"),
              std::string::npos);

    // Data starting at the end: only the 16 padding bytes, too few for a 16 x 2 frame.
    Header big;
    // 16 x 2 samples of 12 bits take 48 bytes.
    big.width = 16;
    const auto empty_data = RawSource::from_vec(ari_file(big, {}));
    EXPECT_EQ(outcome((*d)->raw_image(empty_data, {}, false)),
              "Failed to decode image, possibly corrupt image: decompress_12be_msb32(): buffer too short (16 < 48)");
    // A data offset beyond the end.
    auto beyond = ari_file(h, {});
    put_u32(beyond, 8, static_cast<std::uint32_t>(beyond.size() + 1));
    EXPECT_NE(outcome((*d)->raw_image(RawSource::from_vec(beyond), {}, false)).find("is behind EOF"),
              std::string::npos);
    // A frame far larger than the file is refused by the unpacker's length check.
    Header huge;
    // The pixel count just fits 64 bits but its product with 12 does not, so the length check must
    // not work with a wrapped size. It applies to a dummy decode too.
    huge.width = 0xFFFFFFFF;
    huge.height = 0xFFFFFFFF;
    EXPECT_NE(outcome((*d)->raw_image(RawSource::from_vec(ari_file(huge, {})), {}, true)).find("buffer too short"),
              std::string::npos);
}

TEST(Ari, ConstructorNeedsTheModelAndAKnownCamera) {
    std::vector<std::uint8_t> small = to_bytes("ARRI");
    // The model field spans bytes 668 to 697, so a file of 697 bytes is one short.
    small.resize(697);
    EXPECT_EQ(outcome(decoder_of(RawSource::from_vec(small))),
              "Failed to decode image, possibly corrupt image: I/O Error without context: subview(): Offset 668+30 is "
              "behind EOF");
    Header h;
    h.model = "NOPE";
    EXPECT_EQ(outcome(decoder_of(RawSource::from_vec(ari_file(h, {})))),
              "Error: Unknown camera, model 'NOPE', make: 'ARRI', mode: ''");
}

TEST(Ari, MetadataFromTheHeader) {
    struct Case {
        std::vector<std::uint8_t> lens;
        std::string expected;
    };
    std::vector<std::uint8_t> full(32, 'x');
    std::vector<std::uint8_t> latin = to_bytes("Obj");
    // A lone 0xE9 is not valid UTF-8; it is taken as Latin-1 and comes out as the two bytes C3 A9.
    latin.push_back(0xE9);
    const Case cases[] = {
        {to_bytes("  Arri Lens 35"), "Arri Lens 35"},
        {full, std::string(32, 'x')},
        {latin, "Obj\xC3\xA9"},
        {{}, ""},
    };
    // The lens text loses its leading spaces, a 32-character name is returned whole, and an empty
    // one gives an empty string rather than a missing value.
    for (const auto& c : cases) {
        Header h;
        h.lens = c.lens;
        const auto file = RawSource::from_vec(ari_file(h, pack_msb32(FRAME)));
        auto d = decoder_of(file);
        ASSERT_TRUE(d);
        auto m = (*d)->raw_metadata(file, {});
        ASSERT_TRUE(m) << m.error().message();
        EXPECT_EQ(m->exif.lens_model, c.expected);
        EXPECT_EQ(m->exif.recommended_exposure_index, 800u);
        EXPECT_EQ(m->exif.sensitivity_type, 2);
        EXPECT_EQ(m->exif.exposure_time, (Rational{20833, 1000000}));
        EXPECT_EQ(m->exif.focal_length, (Rational{35000, 1000}));
        EXPECT_FALSE(m->exif.fnumber);
    }
    expect_named_metadata(ari_file(Header{}, pack_msb32(FRAME)));
}

TEST(Ari, DummyDecodeReadsTheHeaderOnly) {
    Header h;
    const auto file = RawSource::from_vec(ari_file(h, pack_msb32(FRAME)));
    auto d = decoder_of(file);
    ASSERT_TRUE(d);
    // The last argument asks for a dummy decode, which still has to report the dimensions.
    auto img = (*d)->raw_image(file, {}, true);
    ASSERT_TRUE(img) << img.error().message();
    EXPECT_EQ(img->width, 4u);
    EXPECT_FALSE((*d)->format_dump());
}

}  // namespace ari_test
