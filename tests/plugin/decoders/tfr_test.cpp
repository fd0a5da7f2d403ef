// Hasselblad 3FR: the raw directory found by WhiteLevel, levels, lossless JPEG and plain samples,
// crop, white balance, preview, XMP and metadata.
#include "fixtures/codec_fixtures.hpp"
#include "fixtures/ljpeg_encoder.hpp"
#include "makers_b.hpp"

#include <fmt/format.h>

namespace tfr_test {

using namespace brisco;
using namespace makers_b;
using fixtures::Dir;
using fixtures::Field;

// Builds small Hasselblad files with a preview in the root directory and the raw image in a
// sub-directory, then checks what the decoder gets from each. frame() makes the samples, ljpeg()
// or le16() encodes them, tfr_file() puts them behind the directories described by a Tfr, and
// open() picks the decoder from the file's content. The encoding has to suit the model: TFR TEST
// is read as lossless JPEG, TFR PLAIN as plain words. Expected sizes and crops are derived from
// the two constants here.
constexpr std::uint32_t W = 24, H = 20;

// All 480 values differ, from 1000 up to 1000 + 37 * 479 = 18723, so a misplaced sample is noticed
// and nothing overflows 16 bits.
std::vector<std::uint16_t> frame() {
    std::vector<std::uint16_t> s(W * H);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::uint16_t>(1000 + 37 * i);
    return s;
}

// Codes at the full 16 bits, so the decoded samples can be compared with the input one to one.
std::vector<std::uint8_t> ljpeg(const std::vector<std::uint16_t>& s) {
    fixtures::LjpegParams p;
    p.width = W;
    p.height = H;
    p.precision = 16;
    return fixtures::encode_ljpeg(s, p);
}

// Low byte first: 1000 = 0x03E8 becomes 0xE8, 0x03.
std::vector<std::uint8_t> le16(const std::vector<std::uint16_t>& s) {
    std::vector<std::uint8_t> out;
    for (auto v : s) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    return out;
}

// The defaults describe a file that decodes completely, so a test sets only what it wants to be
// different.
struct Tfr {
    std::string model = "TFR TEST";
    bool black = true;
    // Separate switches, because the file's crop counts only when both entries are present.
    bool crop_origin = false, crop_size = false;
    // 0: root IFD 0, 1: the second root IFD, 2: the raw sub-directory, -1: nowhere.
    int neutral_in = 0;
    bool white_level = true;
    // 1 means plain RGB bytes, 7 a JPEG stream.
    std::uint16_t preview_compression = 1;
    std::vector<std::uint8_t> preview = std::vector<std::uint8_t>(2 * 2 * 3, 7);
    bool xmp_bytes = true;
    // Kept apart from the preview bytes, and likewise the raw size below from the raw data, so a
    // test can claim a size that the data doesn't match.
    std::uint32_t preview_width = 2, preview_height = 2;
    std::uint32_t width = W, height = H;
};

std::vector<std::uint8_t> tfr_file(const Tfr& t, const std::vector<std::uint8_t>& data) {
    // The coefficients are the reciprocals of these: 1/2, 1/1 and 4/5 become 2, 1 and 1.25.
    const auto neutral = Field::rational({{1, 2}, {1, 1}, {4, 5}});
    // The callback receives the offset at which the data will lie and writes it into the raw
    // directory, so the directories and the data behind them agree.
    return tiff_with_tail(
        [&](std::uint32_t offset) {
            Dir raw;
            raw.add(256, Field::long_({t.width})).add(257, Field::long_({t.height})).add(273, Field::long_({offset}));
            // This entry is how the decoder recognises the raw directory; without it no raw image
            // is found.
            if (t.white_level) raw.add(0xC61D, Field::short_({60000}));
            if (t.black) raw.add(0xC61A, Field::short_({512}));
            if (t.crop_origin) raw.add(0xC61F, Field::long_({2, 3}));
            if (t.crop_size) raw.add(0xC620, Field::long_({10, 8}));
            // A neutral placed here isn't found, since the decoder looks for it in the root
            // directories.
            if (t.neutral_in == 2) raw.add(0xC628, neutral);
            Dir exif;
            exif.add(0xA433, Field::ascii("Hasselblad")).add(0xA434, Field::ascii("HC 80")).add(
                0x920A, Field::rational({{80, 1}}));
            Dir root;
            // The root directory describes the preview as well as the camera, so its width, height
            // and strip aren't those of the raw image.
            root.add(0x010F, Field::ascii("Hasselblad"))
                .add(0x0110, Field::ascii(t.model))
                .add(256, Field::long_({t.preview_width}))
                .add(257, Field::long_({t.preview_height}))
                .add(259, Field::short_({t.preview_compression}))
                .strips({t.preview})
                .add(700, t.xmp_bytes ? Field::byte({'<', 'x', '/', '>'}) : Field::undefined({'<', 'x', '/', '>'}))
                .add(0xC65D, Field::byte({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}))
                .exif(exif)
                .sub_ifds(330, {raw});
            if (t.neutral_in == 0) root.add(0xC628, neutral);
            Dir second;
            // Keeps the directory from being empty when the neutral is elsewhere; TIFF requires at
            // least one entry in a directory.
            second.add(0x00FE, Field::long_({1}));
            if (t.neutral_in == 1) second.add(0xC628, neutral);
            fixtures::TiffFile f;
            // Only these two are chained; the raw directory hangs below the first one.
            f.chain = {root, second};
            return f;
        },
        data);
}

// The decoder is held through its base class because the concrete type is chosen from the file.
struct Decoded {
    RawSource file;
    std::unique_ptr<decoders::RawDecoder> decoder;
};

Decoded open(const Tfr& t, const std::vector<std::uint8_t>& data) {
    Decoded d{RawSource::from_vec(tfr_file(t, data)), nullptr};
    auto dec = decoder_of(d.file);
    EXPECT_TRUE(dec) << dec.error().message();
    if (dec) d.decoder = std::move(*dec);
    return d;
}

TEST(Tfr, LosslessJpegWithLevelsCropAndWhiteBalance) {
    const auto s = frame();
    auto d = open(Tfr{}, ljpeg(s));
    ASSERT_TRUE(d.decoder);
    EXPECT_EQ(d.decoder->format_hint(), decoders::FormatHint::Tfr);
    auto img = d.decoder->raw_image(d.file, {}, false);
    ASSERT_TRUE(img) << img.error().message();
    // samples() gives only a start, so the length compared is that of the input.
    EXPECT_EQ(std::vector<std::uint16_t>(samples(*img), samples(*img) + s.size()), s);
    EXPECT_EQ(img->whitelevel.levels, std::vector<std::uint32_t>{60000});
    EXPECT_EQ(img->blacklevel, Blacklevel::create(std::vector<std::uint32_t>{512}, 1, 1, 1));
    // The camera's margins [8, 8, 8, 8].
    EXPECT_EQ(img->crop_area, (Rect{{8, 8}, {W - 16, H - 16}}));
    // The fourth coefficient has no value in the file and stays NaN.
    expect_wb(img->wb_coeffs, {2.0f, 1.0f, 1.25f, NAN});

    // A dummy decode runs no lossless JPEG decoder: damaged data passes, as long as there is
    // enough of it for the image (a bit per sample).
    auto dummy = d.decoder->raw_image(RawSource::from_vec(tfr_file(Tfr{}, std::vector<std::uint8_t>(64, 0))), {}, true);
    // 24 x 20 = 480 samples at one bit need 60 bytes, so 64 pass. The decoder was made for another
    // file with the same tags and reads the data of the one passed in.
    EXPECT_TRUE(dummy) << dummy.error().message();
}

// Tags claiming far more pixels than the data can hold: refused before the array is allocated,
// by a full decode and a dummy one alike.
TEST(Tfr, TagsClaimingMorePixelsThanTheDataHoldAreRefused) {
    Tfr huge;
    // 600,000,000 samples would need 75,000,000 bytes even at one bit each, while the stream holds
    // just the 480 samples of frame().
    huge.width = 30000;
    huge.height = 20000;
    const auto data = ljpeg(frame());
    for (bool dummy : {false, true}) {
        auto d = open(huge, data);
        ASSERT_TRUE(d.decoder);
        EXPECT_EQ(outcome(d.decoder->raw_image(d.file, {}, dummy)),
                  fmt::format("Failed to decode image, possibly corrupt image: TFR: {} bytes of compressed data can't "
                              "hold 30000 x 20000 pixels",
                              data.size()))
            << dummy;
    }
}

TEST(Tfr, CropFromTheFileOrTheCamera) {
    struct Case {
        bool origin, size;
        std::optional<Rect> expected;
    };
    // One crop entry alone is ignored and the camera's margins apply, leaving 24 - 16 = 8 by 20 -
    // 16 = 4 pixels at 8, 8.
    const Case cases[] = {
        {true, true, Rect{{2, 3}, {10, 8}}},
        {true, false, Rect{{8, 8}, {W - 16, H - 16}}},
        {false, true, Rect{{8, 8}, {W - 16, H - 16}}},
    };
    for (const auto& c : cases) {
        Tfr t;
        t.crop_origin = c.origin;
        t.crop_size = c.size;
        auto d = open(t, ljpeg(frame()));
        auto img = d.decoder->raw_image(d.file, {}, false);
        ASSERT_TRUE(img) << img.error().message();
        EXPECT_EQ(img->crop_area, c.expected);
    }
    // Without the camera's margins and the file's crop: none.
    Tfr plain;
    // This camera has no margins, and it reads plain words, hence le16() instead of ljpeg().
    plain.model = "TFR PLAIN";
    auto d = open(plain, le16(frame()));
    auto img = d.decoder->raw_image(d.file, {}, false);
    ASSERT_TRUE(img) << img.error().message();
    EXPECT_FALSE(img->crop_area);
}

TEST(Tfr, UncompressedCameraReadsLittleEndianSamples) {
    Tfr t;
    t.model = "TFR PLAIN";
    // Without a black level in the file a single zero level is used.
    t.black = false;
    const auto s = frame();
    auto d = open(t, le16(s));
    auto img = d.decoder->raw_image(d.file, {}, false);
    ASSERT_TRUE(img) << img.error().message();
    EXPECT_EQ(std::vector<std::uint16_t>(samples(*img), samples(*img) + s.size()), s);
    EXPECT_EQ(img->blacklevel, Blacklevel::zero(1, 1, 1));
}

TEST(Tfr, Failures) {
    struct Case {
        Tfr t;
        std::string expected;
    };
    Tfr no_white;
    no_white.white_level = false;
    Tfr neutral_in_sub;
    neutral_in_sub.neutral_in = 2;
    Case cases[] = {
        {no_white, "Failed to decode image, possibly corrupt image: Failed to find a IFD with WhiteLevel tag"},
        {neutral_in_sub, "Failed to decode image, possibly corrupt image: Couldn't find tag TiffCommonTag::AsShotNeutral"},
    };
    for (const auto& c : cases) {
        auto d = open(c.t, ljpeg(frame()));
        EXPECT_EQ(outcome(d.decoder->raw_image(d.file, {}, false)), c.expected);
    }
    // The second root directory is searched too, unlike the sub-directory in the case above.
    Tfr second;
    second.neutral_in = 1;
    auto d = open(second, ljpeg(frame()));
    auto img = d.decoder->raw_image(d.file, {}, false);
    ASSERT_TRUE(img) << img.error().message();
    expect_wb(img->wb_coeffs, {2.0f, 1.0f, 1.25f, NAN});

    // Damaged lossless JPEG data, and data beyond the end of the file.
    auto bad = open(Tfr{}, std::vector<std::uint8_t>(64, 0x11));
    // 64 bytes get past the size check, which asks for 60, so the failure has to come from
    // decoding the data. Only the failure itself is checked, not its text.
    EXPECT_NE(outcome(bad.decoder->raw_image(bad.file, {}, false)), "ok");
}

TEST(Tfr, CameraMarginsWiderThanTheImageFail) {
    CameraDb db = CameraDb::build_from(CAMERAS);
    // This is a copy, so the changed camera has to be inserted again before the decoder is created
    // from this database.
    auto camera = *db.find("Hasselblad", "TFR TEST", "");
    // The first and third margins add up to 28, more than either side of the 24 x 20 image.
    camera.crop_area = std::array<std::uint64_t, 4>{20, 0, 8, 0};
    db.insert(camera);
    const auto file = RawSource::from_vec(tfr_file(Tfr{}, ljpeg(frame())));
    auto d = decoders::get_decoder(file, db);
    ASSERT_TRUE(d);
    EXPECT_EQ(outcome((*d)->raw_image(file, {}, false)),
              "Failed to decode image, possibly corrupt image: TFR: crop area [20, 0, 8, 0] doesn't fit a 24 x 20 image");
}

TEST(Tfr, Preview) {
    auto d = open(Tfr{}, ljpeg(frame()));
    auto p = d.decoder->preview_image(d.file, {});
    ASSERT_TRUE(p) << p.error().message();
    ASSERT_TRUE(*p);
    EXPECT_EQ((*p)->kind, decoders::PreviewImage::Kind::Rgb8);
    EXPECT_EQ((*p)->width, 2u);
    EXPECT_EQ(std::get<0>((*p)->pixels), std::vector<std::uint8_t>(12, 7));

    Tfr short_strip;
    // Leaves 11 bytes where 2 x 2 RGB pixels need 12.
    short_strip.preview.pop_back();
    auto s = open(short_strip, ljpeg(frame()));
    EXPECT_EQ(outcome(s.decoder->preview_image(s.file, {})),
              "Failed to decode image, possibly corrupt image: TFR: failed to create ImageBuffer from raw data");

    Tfr huge;
    // Three bytes per pixel at this size exceed 64 bits, so the size has to be refused, not
    // wrapped round to something smaller.
    huge.preview_width = 0xFFFFFFFF;
    huge.preview_height = 0xFFFFFFFF;
    auto hs = open(huge, ljpeg(frame()));
    EXPECT_EQ(outcome(hs.decoder->preview_image(hs.file, {})),
              "Failed to decode image, possibly corrupt image: TFR: failed to create ImageBuffer from raw data");

    Tfr jpeg;
    jpeg.preview_compression = 7;
    const std::vector<std::uint8_t> grey(8 * 8, 90);
    jpeg.preview = codec_fixtures::encode_jpeg(grey, 8, 8, 1);
    auto j = open(jpeg, ljpeg(frame()));
    auto jp = j.decoder->preview_image(j.file, {});
    ASSERT_TRUE(jp) << jp.error().message();
    ASSERT_TRUE(*jp);
    // The size comes from the JPEG itself; the directory still says 2 x 2.
    EXPECT_EQ((*jp)->width, 8u);

    jpeg.preview = std::vector<std::uint8_t>(20, 0x42);
    auto bad = open(jpeg, ljpeg(frame()));
    EXPECT_NE(outcome(bad.decoder->preview_image(bad.file, {})).find("Failed to read JPEG: "), std::string::npos);
}

TEST(Tfr, XmpMetadataAndDump) {
    auto d = open(Tfr{}, ljpeg(frame()));
    auto x = d.decoder->xpacket(d.file, {});
    ASSERT_TRUE(x);
    EXPECT_EQ(*x, (std::vector<std::uint8_t>{'<', 'x', '/', '>'}));
    Tfr undefined;
    // The same bytes with another field type don't count as XMP, and the result is an empty
    // optional, not an error.
    undefined.xmp_bytes = false;
    auto u = open(undefined, ljpeg(frame()));
    EXPECT_FALSE(*u.decoder->xpacket(u.file, {}));

    auto m = d.decoder->raw_metadata(d.file, {});
    ASSERT_TRUE(m) << m.error().message();
    EXPECT_EQ(m->exif.lens_model, "HC 80");
    // No lens of the database matches: the file's own EXIF lens stands in, as for the other makers.
    ASSERT_TRUE(m->lens);
    EXPECT_EQ(m->lens->model, "HC 80");
    expect_named_metadata(tfr_file(Tfr{}, ljpeg(frame())));
    ASSERT_TRUE(m->unique_image_id);
    // The last of the sixteen bytes written to the root directory, which shows that the whole id
    // was taken over in order.
    EXPECT_EQ((*m->unique_image_id)[15], 16);

    auto dump = d.decoder->format_dump();
    ASSERT_TRUE(dump);
    EXPECT_EQ(dump->format, decoders::FormatHint::Tfr);
    // The count covers the chained directories; the raw one belongs to the first and isn't
    // counted.
    EXPECT_EQ(dump->ifds.size(), 2u);
}

}  // namespace tfr_test
