// Kodak DCR (65000 compression through the linearisation curve), DCS (8-bit samples through the
// gray-response curve) and KDC (offsets of the KDC directory, DC50 and DC120 refused).
#include "base/log.hpp"
#include "brisco/decompressors/lookup_table.hpp"
#include "fixtures/kodak65000_encoder.hpp"
#include "makers_b.hpp"

namespace kodak_test {

using namespace brisco;
using namespace makers_b;
using fixtures::Dir;
using fixtures::Field;
using fixtures::MakerNote;
using fixtures::NoteKind;
using fixtures::Order;

// Repeatable values from 0 to limit - 1; limit must not be 0. With 4096 they fit 12 bits and stay
// inside a curve of 4096 entries.
std::vector<std::uint16_t> ramp(std::size_t n, std::uint16_t limit) {
    std::vector<std::uint16_t> s(n);
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<std::uint16_t>((i * 2654435761u) % limit);
    return s;
}

// Maps each value to itself, so a longer curve only widens the range of valid samples. Beyond
// 65536 entries the values would wrap.
std::vector<std::uint16_t> identity_curve(std::size_t n) {
    std::vector<std::uint16_t> c(n);
    for (std::size_t i = 0; i < n; ++i) c[i] = static_cast<std::uint16_t>(i);
    return c;
}

// Three big-endian values at bytes 40, 42 and 44. The coefficients are the middle one divided by
// each: 2048 / 1024 = 2, 1 and 2048 / 512 = 4.
std::vector<std::uint8_t> dcr_wb(std::size_t len) {
    std::vector<std::uint8_t> b(len, 0);
    const std::uint16_t v[3] = {1024, 2048, 512};
    // Writes a value only if both its bytes fit. With 46 bytes the third lands at 44 and 45; with
    // 45 it is left out whole and the buffer isn't overrun.
    for (int i = 0; i < 3 && 41 + 2 * i < int(len); ++i) {
        b[40 + 2 * i] = static_cast<std::uint8_t>(v[i] >> 8);
        b[41 + 2 * i] = static_cast<std::uint8_t>(v[i]);
    }
    return b;
}

struct Dcr {
    std::uint32_t width = 300, height = 2;
    std::vector<std::uint16_t> curve = identity_curve(4096);
    // Resetting it drops the tag altogether, which is an error, while a block that is too short
    // only leaves the white balance unset.
    std::optional<Field> wb = Field::undefined(dcr_wb(46));
    bool kodak_ifd = true, cfa = true, linearization = true;
};

// Three directories: the root names the camera, one sub-directory has the image and its CFA
// pattern, and the one under tag 33424 has the curve and white balance. Each flag of Dcr removes
// one piece, so a test can break a single lookup.
std::vector<std::uint8_t> dcr_file(const Dcr& d, const std::vector<std::uint8_t>& data) {
    return tiff_with_tail(
        [&](std::uint32_t offset) {
            Dir raw;
            raw.add(256, Field::long_({d.width})).add(257, Field::long_({d.height})).add(273, Field::long_({offset}));
            if (d.cfa) raw.add(33422, Field::byte({1, 0, 2, 1}));
            Dir kodak;
            if (d.linearization) kodak.add(0x090D, Field::short_(d.curve));
            if (d.wb) kodak.add(0x03FD, *d.wb);
            Dir root;
            root.add(0x010F, Field::ascii("Kodak")).add(0x0110, Field::ascii("DCR TEST")).sub_ifds(330, {raw});
            if (d.kodak_ifd) root.sub_ifds(33424, {kodak});
            fixtures::TiffFile f;
            f.chain = {root};
            return f;
        },
        data);
}

// Detection errors and decoding errors come back the same way, so the failure tables can compare
// both as text.
BriscoResult<RawImage> decode(const std::vector<std::uint8_t>& bytes, bool dummy = false) {
    const auto file = RawSource::from_vec(bytes);
    auto d = decoder_of(file);
    if (!d) return std::unexpected(d.error());
    return (*d)->raw_image(file, {}, dummy);
}

TEST(Dcr, Kodak65000RowsOfTwoBlocks) {
    // 300 pixels: a block of 256 and one of 44, which starts with two bytes in the bit reader.
    Dcr d;
    const auto values = ramp(300 * 2, 4096);
    auto img = decode(dcr_file(d, fixtures::encode_kodak65000(values, 300, 2)));
    ASSERT_TRUE(img) << img.error().message();
    // The decoder writes the base of the table entry and not the curve value, so the expected
    // samples are built through the same table. Even an identity curve shifts most values
    // slightly.
    const auto table = LookupTable::create(d.curve);
    std::vector<std::uint16_t> expected;
    for (auto v : values) expected.push_back(table.entries()[v].base);
    EXPECT_EQ(std::vector<std::uint16_t>(samples(*img), samples(*img) + values.size()), expected);
    expect_wb(img->wb_coeffs, {2.0f, 1.0f, 4.0f, NAN});
    EXPECT_EQ(img->width, 300u);
}

TEST(Dcr, OutputIsTheCurveBase) {
    // Steps of 4: the base is the value minus (8 + 2) / 4, at the ends minus (4 + 2) / 4.
    Dcr d;
    d.width = 8;
    d.height = 1;
    d.curve.assign(64, 0);
    for (std::size_t i = 0; i < d.curve.size(); ++i) d.curve[i] = static_cast<std::uint16_t>(4 * i);
    // Covers both ends of the 64-entry curve, 0 and 63, where the step reaches to one side only.
    const std::vector<std::uint16_t> values = {0, 1, 2, 3, 10, 20, 30, 63};
    auto img = decode(dcr_file(d, fixtures::encode_kodak65000(values, 8, 1)));
    ASSERT_TRUE(img) << img.error().message();
    // Value 10 has curve value 40 and gives 40 - 2 = 38; value 63 has 252 and gives 252 - 1 = 251.
    // Value 0 would fall below zero and stays at 0.
    const std::vector<std::uint16_t> expected = {0, 2, 6, 10, 38, 78, 118, 251};
    EXPECT_EQ(std::vector<std::uint16_t>(samples(*img), samples(*img) + 8), expected);
}

TEST(Dcr, NegativePredictorClampsToZero) {
    // Must exist before the decode, or the warning checked at the end would be missed.
    base::log::Capture log;
    Dcr d;
    d.width = 4;
    d.height = 1;
    // Entry 1 has curve value 4 and a step of 8 around it, so its base is 4 - (8 + 2) / 4 = 2.
    d.curve = {0, 4, 8, 12};
    // Lengths 1, 0, 1, 0; four pixels (4 mod 8) put 16 bits first: bit 0 clear (-1), bit 1 set (+1).
    const std::vector<std::uint8_t> data = {0x01, 0x01, 0x00, 0x02};
    auto img = decode(dcr_file(d, data));
    ASSERT_TRUE(img) << img.error().message();
    // Even and odd columns are predicted separately. Pixel 0 becomes -1 and is clamped to 0; pixel
    // 2 adds 1 to that clamped value, giving 1 and the output 2. Had the predictor stayed at -1,
    // pixel 2 would be 0. The odd pixels have no difference and stay 0.
    EXPECT_EQ(std::vector<std::uint16_t>(samples(*img), samples(*img) + 4), (std::vector<std::uint16_t>{0, 0, 2, 0}));
    EXPECT_TRUE(log.contains("brisco::decoders::dcr", "DCR Decoder: Found a negative pixel value -1, clamping to 0"));
}

TEST(Dcr, WhiteBalanceAndFailures) {
    Dcr short_wb;
    // One byte too few for the third value. The image still decodes, with all four coefficients
    // unset.
    short_wb.wb = Field::undefined(dcr_wb(45));
    const auto values = ramp(300 * 2, 4096);
    const auto data = fixtures::encode_kodak65000(values, 300, 2);
    auto img = decode(dcr_file(short_wb, data));
    ASSERT_TRUE(img) << img.error().message();
    expect_wb(img->wb_coeffs, {NAN, NAN, NAN, NAN});

    struct Case {
        Dcr d;
        std::vector<std::uint8_t> data;
        std::string expected;
    };
    // Each of these differs from a good file in one point, so each message can be tied to one
    // missing or malformed piece.
    Dcr no_kodak, no_cfa, no_lin, no_wb, short_curve, short_wb_type;
    no_kodak.kodak_ifd = false;
    no_cfa.cfa = false;
    no_lin.linearization = false;
    no_wb.wb.reset();
    short_curve.curve = identity_curve(100);
    short_wb_type.wb = Field::srational({{1, 2}});
    auto cut = data;
    // Half of the data runs out in the second row, which the message counts as row 1.
    cut.resize(cut.size() / 2);
    const std::string p = "Failed to decode image, possibly corrupt image: ";
    const Case cases[] = {
        {no_kodak, data, p + "Couldn't find tag TiffCommonTag::KodakIFD"},
        {no_cfa, data, p + "Failed to find a IFD with CFAPattern tag"},
        {no_lin, data, p + "Couldn't find tag TiffCommonTag::DcrLinearization"},
        {no_wb, data, p + "Couldn't find tag TiffCommonTag::DcrWB"},
        {short_wb_type, data, p + "DCR: DcrWB of type SRATIONAL holds no bytes"},
        {Dcr{}, cut, p + "DCR: compressed data ends early in row 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome(decode(dcr_file(c.d, c.data))), c.expected);
    // The samples go up to 4095 but this curve has only 100 entries. Only the failure is checked,
    // not its wording.
    EXPECT_NE(outcome(decode(dcr_file(short_curve, data))), "ok");
    // Tags claiming far more pixels than the data can hold.
    Dcr huge;
    // 65536 x 65536 is 2^32, which is 0 in 32-bit arithmetic, so the size check has to multiply in
    // a wider type.
    huge.width = 0x10000;
    huge.height = 0x10000;
    // The claim must be refused in a dummy decode as well, where no sample is read that could
    // reveal the lack of data.
    for (bool dummy : {false, true})
        EXPECT_NE(outcome(decode(dcr_file(huge, data), dummy))
                      .find("bytes of compressed data can't hold 65536 x 65536 pixels"),
                  std::string::npos)
            << dummy;
    // Rows of no pixels, or of one, each take data too: billions of them were walked for
    // nothing before the image was refused.
    Dcr no_width, one_wide;
    no_width.width = 0;
    // Both heights are set here; only the widths, 0 and 1, differ. The first has its own message
    // because zero pixels would pass a check of size against data.
    no_width.height = one_wide.height = 4211081218u;
    one_wide.width = 1;
    EXPECT_EQ(outcome(decode(dcr_file(no_width, data))), p + "DCR: an image of 0 x 4211081218 pixels has no samples");
    EXPECT_NE(outcome(decode(dcr_file(one_wide, data))).find("bytes of compressed data can't hold 1 x 4211081218 pixels"),
              std::string::npos);
    // A dummy decode reads no samples.
    EXPECT_TRUE(decode(dcr_file(Dcr{}, cut), true));
}

struct Dcs {
    std::uint32_t width = 8, height = 2;
    // Empty by default, so each test that keeps the gray tag assigns its own curve.
    std::vector<std::uint16_t> curve;
    bool subfile = true, gray = true;
};

// The only directory is the root. Tag 254 with value 0 marks it as the image, and tag 291 carries
// the curve that each sample byte indexes.
std::vector<std::uint8_t> dcs_file(const Dcs& d, const std::vector<std::uint8_t>& data) {
    return tiff_with_tail(
        [&](std::uint32_t offset) {
            Dir root;
            root.add(0x010F, Field::ascii("KODAK")).add(0x0110, Field::ascii("DCS TEST"));
            if (d.subfile) root.add(254, Field::long_({0}));
            root.add(256, Field::long_({d.width})).add(257, Field::long_({d.height})).add(273, Field::long_({offset}));
            if (d.gray) root.add(291, Field::short_(d.curve));
            fixtures::TiffFile f;
            f.chain = {root};
            return f;
        },
        data);
}

TEST(Dcs, BytesThroughTheGrayResponseCurve) {
    Dcs d;
    d.curve.resize(256);
    for (std::size_t i = 0; i < 256; ++i) d.curve[i] = static_cast<std::uint16_t>(2 * i);
    std::vector<std::uint8_t> data(16);
    // Steps of 15 reach 15 * 15 = 225, so the sixteen bytes spread over most of the curve without
    // wrapping.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 15);
    auto img = decode(dcs_file(d, data));
    ASSERT_TRUE(img) << img.error().message();
    // Dithered over the curve step: from the entry's base up to base + delta.
    const auto table = LookupTable::create(d.curve);
    // Dithering makes the exact output vary within one step of the curve, so a range is checked:
    // from the base of the entry to base plus delta.
    for (std::size_t i = 0; i < data.size(); ++i) {
        const auto& e = table.entries()[data[i]];
        EXPECT_GE(samples(*img)[i], e.base) << i;
        EXPECT_LE(samples(*img)[i], e.base + e.delta) << i;
    }
    expect_wb(img->wb_coeffs, {NAN, NAN, NAN, NAN});

    // A curve shorter than 256 values reads the rest as 0.
    Dcs short_curve;
    // The data indexes up to 225, far past these four entries. The test asks only that decoding
    // succeeds.
    short_curve.curve = {100, 100, 100, 100};
    EXPECT_TRUE(decode(dcs_file(short_curve, data)));
}

TEST(Dcs, Failures) {
    const std::string p = "Failed to decode image, possibly corrupt image: ";
    Dcs no_subfile, no_gray, ok;
    no_subfile.subfile = false;
    no_gray.gray = false;
    ok.curve.assign(256, 0);
    // Gives this file a valid curve, so that the missing subfile tag is its only defect.
    no_subfile.curve = ok.curve;
    EXPECT_EQ(outcome(decode(dcs_file(no_subfile, std::vector<std::uint8_t>(16)))),
              p + "Failed to find IFD with subfile type 0");
    EXPECT_EQ(outcome(decode(dcs_file(no_gray, std::vector<std::uint8_t>(16)))),
              p + "Couldn't find tag TiffCommonTag::GrayResponse");
    // Eight bytes plus the 16 bytes of padding are too few for 8 x 4 pixels.
    ok.height = 4;
    EXPECT_EQ(outcome(decode(dcs_file(ok, std::vector<std::uint8_t>(8)))),
              p + "decompress_8bit_wtable(): buffer too short (24 < 32)");
    // No pixels at all.
    ok.height = 0;
    EXPECT_EQ(outcome(decode(dcs_file(ok, std::vector<std::uint8_t>(8)))), p + "image of 8 x 0 pixels has no samples");
}

struct Kdc {
    std::string model = "KDC TEST";
    // The file stores the width less 80 and the height less 70, here 0 and 2. Smaller sizes would
    // wrap around when kdc_file() subtracts.
    std::uint32_t width = 80, height = 72;
    std::vector<std::uint32_t> offsets;  // KdcOffset values; empty: computed from the tail
    bool kdc_tags = true, maker_wb = true;
    std::uint16_t compression = 1;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> compressed_bpp;
};

// Builds a root with the KDC entries, a raw sub-directory and an optional maker note. Passing an
// explicit list of offsets replaces the computed one, so the test then decides where the samples
// are looked for.
std::vector<std::uint8_t> kdc_file(const Kdc& k, const std::vector<std::uint8_t>& data) {
    return tiff_with_tail(
        [&](std::uint32_t offset) {
            Dir root;
            root.add(0x010F, Field::ascii("EASTMAN KODAK COMPANY")).add(0x0110, Field::ascii(k.model));
            if (k.kdc_tags) {
                std::vector<std::uint32_t> off = k.offsets;
                if (off.empty()) {
                    off.assign(13, 0);
                    // The decoder adds entries 4 and 12, so the real offset is split into offset -
                    // 100 and 100. Reading only one of them would miss the samples.
                    off[4] = offset - 100;
                    off[12] = 100;
                }
                root.add(0xFD00, Field::long_({k.width - 80}))
                    .add(0xFD01, Field::long_({k.height - 70}))
                    .add(0xFD04, Field::long_(off));
            }
            Dir raw;
            raw.add(33422, Field::byte({1, 0, 2, 1})).add(273, Field::long_({offset})).add(259,
                                                                                          Field::short_({k.compression}));
            if (k.compressed_bpp) raw.add(0x9102, Field::rational({*k.compressed_bpp}));
            root.sub_ifds(330, {raw});
            if (k.maker_wb) {
                Dir note;
                // These three floats are the coefficients themselves and come back unscaled.
                note.add(0xFA2A, Field::float_({1.5f, 1.0f, 2.0f}));
                Dir exif;
                exif.maker_note(MakerNote(NoteKind::Headerless, Order::Little, note));
                root.exif(exif);
            }
            fixtures::TiffFile f;
            f.chain = {root};
            return f;
        },
        data);
}

// Packs two 12-bit samples into three bytes, high bits first: 0x123 and 0x456 become 12 34 56. The
// count must be even, because the last step would otherwise read past the end.
std::vector<std::uint8_t> be12(const std::vector<std::uint16_t>& s) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < s.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(s[i] >> 4));
        out.push_back(static_cast<std::uint8_t>((s[i] << 4) | (s[i + 1] >> 8)));
        out.push_back(static_cast<std::uint8_t>(s[i + 1]));
    }
    return out;
}

TEST(Kdc, PackedSamplesAtTheKdcOffset) {
    Kdc k;
    // 5760 samples, packed into 8640 bytes.
    const auto values = ramp(80 * 72, 4096);
    auto img = decode(kdc_file(k, be12(values)));
    ASSERT_TRUE(img) << img.error().message();
    EXPECT_EQ(img->width, 80u);
    EXPECT_EQ(img->height, 72u);
    EXPECT_EQ(std::vector<std::uint16_t>(samples(*img), samples(*img) + values.size()), values);
    expect_wb(img->wb_coeffs, {1.5f, 1.0f, 2.0f, NAN});

    Kdc no_note;
    // A file without a maker note still decodes; only its white balance is unset.
    no_note.maker_wb = false;
    auto plain = decode(kdc_file(no_note, be12(values)));
    ASSERT_TRUE(plain) << plain.error().message();
    expect_wb(plain->wb_coeffs, {NAN, NAN, NAN, NAN});
}

// For this model the samples are not read where the stored offsets point: a computed 0x16000 leads
// to 0x17000, and 0x100 to 0x15000.
TEST(Kdc, EasyShareOffsets) {
    const auto values = ramp(80 * 72, 4096);
    const auto packed = be12(values);
    struct Case {
        std::uint32_t computed;
        std::uint32_t read_from;
    };
    for (const Case c : {Case{0x16000, 0x17000}, Case{0x100, 0x15000}}) {
        Kdc k;
        k.model = "KDC EASYSHARE";
        k.offsets.assign(13, 0);
        // Entry 12 stays 0, so the sum of the two is the computed offset itself.
        k.offsets[4] = c.computed;
        // The size with no tail shows how much filler is needed to put the samples exactly at
        // read_from. It relies on the directories having the same size whatever the tail is, and
        // on being shorter than read_from.
        const std::size_t head = kdc_file(k, {}).size();
        // The filler differs from the packed samples, so a decoder that trusted the computed
        // offset would return wrong values.
        std::vector<std::uint8_t> tail(c.read_from - head, 0x5A);
        tail.insert(tail.end(), packed.begin(), packed.end());
        auto img = decode(kdc_file(k, tail));
        ASSERT_TRUE(img) << img.error().message();
        EXPECT_EQ(std::vector<std::uint16_t>(samples(*img), samples(*img) + values.size()), values);
    }
}

TEST(Kdc, Failures) {
    const std::string p = "Failed to decode image, possibly corrupt image: ";
    Kdc few, no_tags, no_white, beyond;
    // Entry 12 is needed, so a list of twelve is one too short.
    few.offsets.assign(12, 0);
    no_tags.kdc_tags = false;
    no_white.model = "KDC NOWHITE";
    beyond.offsets.assign(13, 0);
    // 4294967295 twice is 8589934590, the offset in the message. A 32-bit sum would wrap to
    // 4294967294 and report another place.
    beyond.offsets[4] = 0xFFFFFFFF;
    beyond.offsets[12] = 0xFFFFFFFF;
    EXPECT_EQ(outcome(decode(kdc_file(few, {}))), p + "KDC Decoder: Couldn't find the KDC offset");
    EXPECT_EQ(outcome(decode(kdc_file(no_tags, {}))), p + "Failed to find a IFD with KdcWidth tag");
    EXPECT_EQ(outcome(decode(kdc_file(no_white, {}))), p + "KDC needs a whitelevel in camera config");
    EXPECT_EQ(outcome(decode(kdc_file(beyond, {}))),
              p + "I/O Error without context: subview_until_eof(): Offset 8589934590 is behind EOF");
    // A huge KdcWidth is refused by the unpacker's length check before anything is allocated.
    Kdc huge;
    // Both sizes stay within 32 bits when the 80 and 70 are added back, so the huge values reach
    // the length check unchanged.
    huge.width = 0xFFFFFFF0;
    huge.height = 0xFFFFFFF0;
    EXPECT_NE(outcome(decode(kdc_file(huge, {}), true)).find("buffer too short"), std::string::npos);
}

TEST(Kdc, Dc50AndDc120AreRefused) {
    base::log::Capture log;
    struct Case {
        std::string model;
        std::uint16_t compression;
        std::optional<std::pair<std::uint32_t, std::uint32_t>> bpp;
        std::string expected;
        std::string logged;
    };
    // A ratio of 243 / 100 is logged as 2 bits and 242 / 100 as 3, so the two DC50 cases sit on
    // either side of the switch.
    const Case cases[] = {
        {"KODAK DC50", 1, std::pair{243u, 100u},
         "Error: KDC: DC50: Kodak RADC compressed data can't be decoded by this build, model 'KODAK DC50', make: "
         "'EASTMAN KODAK COMPANY', mode: ''",
         "KDC DC50: 2 bits per compressed value"},
        {"KODAK DC50", 1, std::pair{242u, 100u}, "", "KDC DC50: 3 bits per compressed value"},
        {"KODAK DC120", 8, std::nullopt,
         "Error: KDC: DC120: Don't know how to handle compression type 8, model 'KODAK DC120', make: 'EASTMAN KODAK "
         "COMPANY', mode: ''",
         ""},
        {"KODAK DC120", 1, std::nullopt, "", ""},
        {"KODAK DC120", 7, std::nullopt, "", ""},
    };
    for (const auto& c : cases) {
        // Without this a message logged by an earlier case could satisfy a later one.
        log.clear();
        Kdc k;
        k.model = c.model;
        k.compression = c.compression;
        k.compressed_bpp = c.bpp;
        const auto file = RawSource::from_vec(kdc_file(k, std::vector<std::uint8_t>(64)));
        auto d = decoder_of(file);
        // Both models are recognised; the refusal comes from raw_image() and not from choosing the
        // decoder.
        ASSERT_TRUE(d);
        auto r = (*d)->raw_image(file, {}, false);
        ASSERT_FALSE(r);
        // Holds for each case. The exact text and the log line are compared only where the case
        // gives them.
        EXPECT_TRUE(r.error().is_unsupported()) << r.error().message();
        if (!c.expected.empty()) {
            EXPECT_EQ(r.error().message(), c.expected);
        }
        if (!c.logged.empty()) {
            EXPECT_TRUE(log.contains("brisco::decoders::kdc", c.logged));
        }
    }
}

TEST(Kodak, MetadataNamesTheCamera) {
    expect_named_metadata(dcr_file(Dcr{}, fixtures::encode_kodak65000(ramp(300 * 2, 4096), 300, 2)));
    Dcs dcs;
    // A flat curve of full length is enough here, since only the names in the metadata are of
    // interest.
    dcs.curve.assign(256, 100);
    expect_named_metadata(dcs_file(dcs, std::vector<std::uint8_t>(16, 7)));
    expect_named_metadata(kdc_file(Kdc{}, be12(ramp(80 * 72, 4096))));
}

}  // namespace kodak_test
