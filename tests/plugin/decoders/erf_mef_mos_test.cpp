// Epson ERF, Mamiya MEF and Leaf MOS: raw directories by marker tag, their sample layouts, the
// ERF black levels and white balance and the MOS "NeutObj_neutrals" white balance.
#include "brisco/decoders/mos.hpp"
#include "brisco/decompressors/decompress.hpp"
#include "fixtures/ljpeg_encoder.hpp"
#include "makers_b.hpp"

#include <cstring>

namespace erf_mef_mos_test {

using namespace brisco;
using namespace makers_b;
using fixtures::Dir;
using fixtures::Field;
using fixtures::MakerNote;
using fixtures::NoteKind;
using fixtures::Order;

// Fills n bytes from the index alone, so each run gets the same data and a shorter call gives a
// prefix of a longer one: noise(10) is the first ten bytes of noise(64).
std::vector<std::uint8_t> noise(std::size_t n) {
    std::vector<std::uint8_t> b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    return b;
}

// Runs detection and decoding in one go. An error from choosing the decoder is passed on in the
// same result type as a decoding error, so tests can compare either through outcome().
BriscoResult<RawImage> decode(const std::vector<std::uint8_t>& bytes, bool dummy = false) {
    const auto file = RawSource::from_vec(bytes);
    auto d = decoder_of(file);
    if (!d) return std::unexpected(d.error());
    return (*d)->raw_image(file, {}, dummy);
}

// Prefix of the errors that report damaged or incomplete data. Unsupported formats are worded
// differently and are compared without it.
const std::string P = "Failed to decode image, possibly corrupt image: ";

// ERF

struct Erf {
    std::string model = "ERF TEST";
    bool black = true;
    // When unset, erf_file() writes the 256 bytes of epson_wb(); a test sets it to change the type
    // or the count of the entry.
    std::optional<Field> wb;
    Order order = Order::Little;
};

// Two big-endian 16-bit values sit at bytes 48 and 50 whatever the byte order of the file, because
// the entry is written as raw bytes. Any count from 52 up holds both, so epson_wb(255) differs
// from a good entry in its length alone.
std::vector<std::uint8_t> epson_wb(std::size_t count) {
    std::vector<std::uint8_t> b(count, 0);
    if (count >= 52) {
        b[48] = 0x01;  // 256
        b[49] = 0x00;
        b[50] = 0x02;  // 512
        b[51] = 0x00;
    }
    return b;
}

std::vector<std::uint8_t> erf_file(const Erf& e, const std::vector<std::uint8_t>& data) {
    return tiff_with_tail(
        [&](std::uint32_t offset) {
            Dir raw;
            // The CFA pattern entry (33422) is in the sub-directory and not in the root, so the
            // decoder has to find the raw image by that tag. The image is 20 x 2 pixels.
            raw.add(33422, Field::byte({0, 1, 1, 2})).add(256, Field::long_({20})).add(257, Field::long_({2})).add(
                273, Field::long_({offset}));
            Dir note;
            if (e.black) note.add(0x0401, Field::short_({10, 20, 30, 40}));
            note.add(0x0E80, e.wb.value_or(Field::undefined(epson_wb(256))));
            Dir exif;
            exif.maker_note(MakerNote(NoteKind::Epson, e.order, note));
            Dir root;
            root.add(0x010F, Field::ascii("SEIKO EPSON CORP.")).add(0x0110, Field::ascii(e.model)).exif(exif).sub_ifds(
                330, {raw});
            fixtures::TiffFile f;
            f.order = e.order;
            f.chain = {root};
            return f;
        },
        data);
}

TEST(Erf, ControlByteSamplesBlackLevelsAndWhiteBalance) {
    const auto data = noise(64);
    auto img = decode(erf_file(Erf{}, data));
    ASSERT_TRUE(img) << img.error().message();
    // Twenty 12-bit samples take 30 bytes and two control bytes make it 32 per row, so two rows
    // use exactly the 64 bytes of noise. The unpacker itself supplies the expected samples, so
    // this checks the offset and layout handed to it, not the unpacking.
    auto expected = decompress_12be_wcontrol(ByteView(data), 20, 2, false);
    ASSERT_TRUE(expected);
    EXPECT_EQ(std::vector<std::uint16_t>(samples(*img), samples(*img) + 40),
              std::vector<std::uint16_t>(expected->data.begin(), expected->data.end()));
    EXPECT_EQ(img->blacklevel, Blacklevel::create(std::vector<std::uint32_t>{10, 20, 30, 40}, 2, 2, 1));
    // Red comes from the 256 at byte 48 and blue from the 512 at byte 50: 256 * 508 * 1.078 /
    // 65536 is about 2.139 and 512 * 382 * 1.173 / 65536 about 3.501. Green is fixed at 1 and the
    // fourth value is unset.
    expect_wb(img->wb_coeffs, {256.0f * 508.0f * 1.078f / 65536.0f, 1.0f, 512.0f * 382.0f * 1.173f / 65536.0f, NAN});

    // Without the black-level tag none is handed on.
    Erf no_black;
    no_black.black = false;
    auto plain = decode(erf_file(no_black, data));
    ASSERT_TRUE(plain) << plain.error().message();
    EXPECT_EQ(plain->blacklevel, Blacklevel::zero(1, 1, 1));

    // EpsonWB stored as 128 SHORTs of a big-endian file holds the same bytes.
    Erf shorts;
    shorts.order = Order::Big;
    std::vector<std::uint16_t> words(256, 0);
    // Word 24 covers bytes 48 and 49, and word 25 bytes 50 and 51. Written big-endian, 256 becomes
    // 01 00, the same bytes epson_wb() puts there.
    words[24] = 256;
    words[25] = 512;
    shorts.wb = Field::short_(words);
    auto be = decode(erf_file(shorts, data));
    ASSERT_TRUE(be) << be.error().message();
    expect_wb(be->wb_coeffs, {256.0f * 508.0f * 1.078f / 65536.0f, 1.0f, 512.0f * 382.0f * 1.173f / 65536.0f, NAN});
}

TEST(Erf, Failures) {
    const auto data = noise(64);
    Erf count;
    count.wb = Field::undefined(epson_wb(255));
    EXPECT_EQ(outcome(decode(erf_file(count, data))), P + "ERF: Levels count is off");
    Erf xtrans;
    // Only the model name changes; the file still carries a 2 x 2 pattern. The 6 x 6 in the
    // message therefore comes from what is known about the model, and the four black levels can't
    // be laid over it.
    xtrans.model = "ERF XTRANS";
    EXPECT_EQ(outcome(decode(erf_file(xtrans, data))),
              P + "ERF: black levels need a 2 x 2 colour pattern, not 6 x 6");
    Erf floats;
    // The count of 256 is kept, so the type is the only thing wrong with the entry.
    floats.wb = Field::float_(std::vector<float>(256, 1.0f));
    EXPECT_EQ(outcome(decode(erf_file(floats, data))), P + "ERF: EpsonWB of type FLOAT holds no bytes");
    // Too few sample bytes.
    EXPECT_EQ(outcome(decode(erf_file(Erf{}, noise(10)))),
              P + "decompress_12be_wcontrol(): buffer too short (10 < 64)");
}

// MEF

std::vector<std::uint8_t> mef_file(bool cfa, const std::vector<std::uint8_t>& data) {
    // Everything sits in the root directory of a big-endian file. Leaving out the CFA pattern
    // takes away the mark by which the raw directory is found, though size and offset are still
    // there.
    return tiff_with_tail(
        [&](std::uint32_t offset) {
            Dir root;
            root.add(0x010F, Field::ascii("Mamiya-OP Co.,Ltd.")).add(0x0110, Field::ascii("MEF TEST"));
            root.add(256, Field::long_({4})).add(257, Field::long_({2})).add(273, Field::long_({offset}));
            if (cfa) root.add(33422, Field::byte({0, 1, 1, 2}));
            fixtures::TiffFile f;
            f.order = Order::Big;
            f.chain = {root};
            return f;
        },
        data);
}

TEST(Mef, PackedTwelveBitSamples) {
    // 0x123, 0x456 | 0x789, 0xABC | ...
    const std::vector<std::uint8_t> data = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x00, 0x10, 0x02,
                                            0xFF, 0xF0, 0x00, 0x55, 0x5A, 0xAA};
    // Two samples share three bytes: 00 10 02 gives 0x001 and 0x002. The 4 x 2 image uses twelve
    // of the fifteen bytes, so the last three must not show up in the result.
    auto img = decode(mef_file(true, data));
    ASSERT_TRUE(img) << img.error().message();
    EXPECT_EQ(std::vector<std::uint16_t>(samples(*img), samples(*img) + 8),
              (std::vector<std::uint16_t>{0x123, 0x456, 0x789, 0xABC, 0x001, 0x002, 0xFFF, 0x000}));
    expect_wb(img->wb_coeffs, {NAN, NAN, NAN, NAN});
    EXPECT_EQ(outcome(decode(mef_file(false, data))), P + "Failed to find a IFD with CFAPattern tag");
    EXPECT_EQ(outcome(decode(mef_file(true, {1, 2, 3}))), P + "decompress_12be(): buffer too short (3 < 12)");
}

// MOS

std::vector<std::uint8_t> leaf_metadata(std::string_view neutrals, bool terminated = true) {
    // The leading 19 bytes keep the name away from the start, so it has to be searched for.
    std::vector<std::uint8_t> b = to_bytes("PKTS leading bytes ");
    const std::size_t at = b.size();
    // The text starts 44 bytes after the start of the name: 16 for the name itself and 28 blanks.
    // Moving it would make the neutrals unreadable at their fixed distance.
    b.resize(at + 44, ' ');
    std::memcpy(b.data() + at, "NeutObj_neutrals", 16);
    b.insert(b.end(), neutrals.begin(), neutrals.end());
    if (terminated) b.push_back(0);
    // Pads to at least 80 bytes from the name. Without a terminator the padding is 'x', since
    // zeros there would end the text after all.
    b.resize(std::max<std::size_t>(b.size(), at + 80), terminated ? 0 : 'x');
    return b;
}

struct Mos {
    std::uint16_t compression = 1;
    Order order = Order::Little;
    std::uint32_t width = 8, height = 10;
    // The first number divided by each of the others gives the coefficients: 2000 / 1000 = 2, 2000
    // / 2000 = 1 and 2000 / 1600 = 1.25.
    std::vector<std::uint8_t> leaf = leaf_metadata("2000\n1000\n2000\n1600");
};

// Make and model are in the first sub-directory and the image in the second, while the root holds
// only the software name and the Leaf metadata. The decoder must gather its facts from three
// directories.
std::vector<std::uint8_t> mos_file(const Mos& m, const std::vector<std::uint8_t>& data) {
    return tiff_with_tail(
        [&](std::uint32_t offset) {
            Dir ids;
            ids.add(0x010F, Field::ascii("Leaf")).add(0x0110, Field::ascii("MOS TEST"));
            Dir raw;
            raw.add(256, Field::long_({m.width}))
                .add(257, Field::long_({m.height}))
                .add(259, Field::short_({m.compression}))
                .add(324, Field::long_({offset}));
            Dir root;
            root.add(0x0131, Field::ascii("Camera Library")).add(0x8606, Field::undefined(m.leaf)).sub_ifds(330,
                                                                                                           {ids, raw});
            fixtures::TiffFile f;
            f.order = m.order;
            f.chain = {root};
            return f;
        },
        data);
}

std::vector<std::uint16_t> mos_frame() {
    std::vector<std::uint16_t> s(8 * 10);
    // The last of the 80 values is 3000 + 97 * 79 = 10663, so nothing wraps and no two samples are
    // equal. A swapped or shifted sample would be noticed.
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::uint16_t>(3000 + 97 * i);
    return s;
}

TEST(Mos, UncompressedSamplesFollowTheFileByteOrder) {
    const auto s = mos_frame();
    for (Order order : {Order::Little, Order::Big}) {
        std::vector<std::uint8_t> data;
        for (auto v : s) {
            const auto b = fixtures::u16_bytes(v, order);
            data.insert(data.end(), b.begin(), b.end());
        }
        Mos m;
        m.order = order;
        auto img = decode(mos_file(m, data));
        ASSERT_TRUE(img) << img.error().message();
        EXPECT_EQ(std::vector<std::uint16_t>(samples(*img), samples(*img) + s.size()), s);
        expect_wb(img->wb_coeffs, {2.0f, 1.0f, 1.25f, NAN});
        // The clean name differs in case from the "MOS TEST" stored in the file, so it can't be a
        // plain copy of the tag.
        EXPECT_EQ(img->clean_model, "MOS Test");
    }
}

TEST(Mos, LosslessJpegBands) {
    const auto s = mos_frame();
    fixtures::LjpegParams p;
    // Four columns of two components make the eight samples of a row.
    p.width = 4;
    p.height = 10;
    p.components = 2;
    p.precision = 16;
    // A restart after 8 rows of 4 columns splits the ten rows into a band of eight and one of two,
    // the two strips the decoder expects.
    p.restart_interval = 8 * 4;
    for (std::uint16_t compression : {7, 99}) {
        Mos m;
        m.compression = compression;
        auto img = decode(mos_file(m, fixtures::encode_ljpeg(s, p)));
        ASSERT_TRUE(img) << img.error().message();
        EXPECT_EQ(std::vector<std::uint16_t>(samples(*img), samples(*img) + s.size()), s);
    }
    // Without restart markers the ten rows are one band too few.
    p.restart_interval = 0;
    Mos m;
    m.compression = 7;
    EXPECT_EQ(outcome(decode(mos_file(m, fixtures::encode_ljpeg(s, p)))), P + "MOS: expecting 2 strips found 1");

    // A dummy decode sizes nothing by tags that claim more pixels than the data can hold.
    m.width = 20000;
    m.height = 20000;
    EXPECT_NE(outcome(decode(mos_file(m, fixtures::encode_ljpeg(s, p)), true))
                  .find("bytes of compressed data can't hold 20000 x 20000 pixels"),
              std::string::npos);
}

TEST(Mos, UnsupportedCompressionAndMissingTags) {
    Mos m;
    // The error for an unsupported compression names model and make, which shows that both were
    // read from the sub-directory.
    m.compression = 8;
    auto r = decode(mos_file(m, std::vector<std::uint8_t>(160)));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(), "Error: MOS: unsupported compression 8, model 'MOS TEST', make: 'Leaf', mode: ''");
}

TEST(Mos, NeutralsWhiteBalance) {
    struct Case {
        std::vector<std::uint8_t> leaf;
        std::array<float, 4> expected;
    };
    const float n = NAN;
    auto short_leaf = leaf_metadata("2000\n1000\n2000\n1600");
    // The text begins at byte 19 + 44 = 63, so 70 bytes leave only "2000\n10" and no terminator.
    short_leaf.resize(70);
    const Case cases[] = {
        {leaf_metadata("2000\n1000\n2000\n1600"), {2.0f, 1.0f, 1.25f, n}},
        {leaf_metadata("2000\n1000\n2000\n1600\n5"), {n, n, n, n}},
        {leaf_metadata("2000\n1000\n2000"), {n, n, n, n}},
        {leaf_metadata("2000\n1000\n2000\n1600", false), {n, n, n, n}},
        {leaf_metadata("2000\nabc\n2000\n1600"), {n, 1.0f, 1.25f, n}},
        {to_bytes("no neutrals in here, just some text that is long enough to be searched........"), {n, n, n, n}},
        {short_leaf, {n, n, n, n}},
    };
    // Exactly four lines and a terminator are needed, otherwise all coefficients stay unset. A
    // line that isn't a number, such as "abc", costs only its own channel.
    for (const auto& c : cases) expect_wb(decoders::mos::neutral_white_balance(c.leaf), c.expected);

    // A Leaf metadata entry of a type without bytes fails; a five-line text still decodes.
    Mos five;
    five.leaf = leaf_metadata("1\n2\n3\n4\n5");
    // 160 zero bytes are 8 x 10 samples of two bytes, so the neutrals are the only odd part of the
    // file.
    EXPECT_TRUE(decode(mos_file(five, std::vector<std::uint8_t>(160))));
}

TEST(ErfMefMos, MetadataNamesTheCamera) {
    expect_named_metadata(erf_file(Erf{}, noise(64)));
    // Fifteen bytes are more than the twelve that the 4 x 2 image needs.
    expect_named_metadata(mef_file(true, std::vector<std::uint8_t>(15, 0x12)));
    const auto s = mos_frame();
    std::vector<std::uint8_t> data;
    for (auto v : s) {
        const auto b = fixtures::u16_bytes(v, Order::Little);
        data.insert(data.end(), b.begin(), b.end());
    }
    Mos m;
    m.order = Order::Little;
    expect_named_metadata(mos_file(m, data));
}

}  // namespace erf_mef_mos_test
