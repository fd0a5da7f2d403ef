// The file formats of export: colour profiles, the Exif block and where it goes, and the JPEG,
// PNG and TIFF encoders, each output decoded with the reference libraries.
#include "decode.hpp"
#include "base/log.hpp"
#include "io/exif/reader.hpp"
#include "io/export/exif_block.hpp"
#include "io/export/exif_insert.hpp"
#include "io/export/icc_profile.hpp"
#include "io/export/jpeg.hpp"
#include "io/export/png.hpp"
#include "io/export/tiff.hpp"
#include "io/export/tiff_text.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <lcms2.h>
#include <zlib.h>

#include <cstring>

namespace format_test {

using namespace vantrel_io;
using namespace vantrel_io::export_;
using export_test::Bytes;
using vantrel_core::image::Image;
using vantrel_core::image::Layout;

// Tests the parts of the export formats one by one and reads each output back with other code:
// Little CMS for the profiles, zlib for a checksum, the Exif reader for the block, and libtiff and
// the decode helpers for whole files. gradient16 and flat8 make the input: the first varies every
// colour channel to reveal misplaced or shortened samples, the second gives one known colour.
// sample_fields feeds both the tests of the block itself and the one that places it in a PNG.
Image gradient16(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint16_t> s(std::size_t{w} * h * 4);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            auto* p = &s[(std::size_t{y} * w + x) * 4];
            // The product stays within 32 bits for columns up to 65537, far beyond the widths used
            // here.
            p[0] = static_cast<std::uint16_t>(x * 65535 / std::max(w - 1, 1u));
            p[1] = static_cast<std::uint16_t>(y * 65535 / std::max(h - 1, 1u));
            // Blue wraps around on purpose: at x = 999, y = 399 the product is 1181460, which is
            // stored as 1812. Its low byte keeps changing, so an encoder that dropped to 8 bits
            // would be noticed.
            p[2] = static_cast<std::uint16_t>((x * 7 + y * 13) * 97);
            p[3] = 65535;
        }
    return Image::rgba16(w, h, std::move(s));
}

// A single colour survives JPEG compression almost unchanged and keeps very wide images small once
// they are compressed.
Image flat8(std::uint32_t w, std::uint32_t h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> s(std::size_t{w} * h * 4);
    for (std::size_t i = 0; i < s.size(); i += 4) {
        s[i] = r;
        s[i + 1] = g;
        s[i + 2] = b;
        s[i + 3] = 255;
    }
    return Image::rgba8(w, h, std::move(s));
}

// ---- colour profiles ----

struct Colorants {
    ProfileSpace space;
    const char* description;
    // One row per primary, in the order red, green, blue, each holding X, Y and Z as Little CMS
    // reports them.
    double columns[3][3];
};

TEST(IccProfile, HeaderTagsAndColorantsValidateWithLittleCms) {
    const Colorants cases[] = {
        {ProfileSpace::srgb, "sRGB", {{0.4360, 0.2224, 0.0139}, {0.3851, 0.7169, 0.0971}, {0.1431, 0.0606, 0.7139}}},
        {ProfileSpace::display_p3, "sP3", {{0.5151, 0.2412, -0.0011}, {0.2920, 0.6922, 0.0419}, {0.1571, 0.0666, 0.7841}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const auto bytes = icc_profile(c.space);
        ASSERT_EQ(bytes.size(), 736u);
        cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
        ASSERT_NE(profile, nullptr);
        // The version is packed with one hexadecimal digit per part, so 0x02100000 stands for 2.1.
        EXPECT_EQ(cmsGetEncodedICCversion(profile), 0x02100000u);
        EXPECT_EQ(cmsGetDeviceClass(profile), cmsSigDisplayClass);
        EXPECT_EQ(cmsGetColorSpace(profile), cmsSigRgbData);
        EXPECT_EQ(cmsGetPCS(profile), cmsSigXYZData);
        // These three fields are compared in the raw header: the preferred colour module at byte
        // 4, the platform at 40 and the creator at 80.
        EXPECT_EQ(std::memcmp(bytes.data() + 4, "lcms", 4), 0);
        EXPECT_EQ(std::memcmp(bytes.data() + 40, "MSFT", 4), 0);
        EXPECT_EQ(std::memcmp(bytes.data() + 80, "hand", 4), 0);
        // The creation time is a fixed part of the profile and not the time of the call. Profiles
        // made at different moments stay identical, which the byte comparisons with decoded files
        // rely on. A tm counts years from 1900 and months from 0, hence the additions.
        tm date{};
        ASSERT_TRUE(cmsGetHeaderCreationDateTime(profile, &date));
        EXPECT_EQ(date.tm_year + 1900, 2018);
        EXPECT_EQ(date.tm_mon + 1, 3);
        EXPECT_EQ(date.tm_mday, 20);
        EXPECT_EQ(date.tm_hour, 9);
        EXPECT_EQ(date.tm_min, 14);
        EXPECT_EQ(date.tm_sec, 29);
        char text[64] = {};
        cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text, sizeof text);
        EXPECT_STREQ(text, c.description);
        cmsGetProfileInfoASCII(profile, cmsInfoCopyright, "en", "US", text, sizeof text);
        EXPECT_STREQ(text, "CC0");
        EXPECT_EQ(cmsGetTagCount(profile), 9);
        const cmsTagSignature colorants[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
        for (int i = 0; i < 3; ++i) {
            // Little CMS owns what cmsReadTag returns. The pointers are good only until the
            // profile is closed at the end of the loop and must not be freed.
            const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, colorants[i]));
            ASSERT_NE(xyz, nullptr);
            // The expected values have four decimals and the profile stores steps of 1/65536, so
            // 1e-4 allows for both roundings and little more.
            EXPECT_NEAR(xyz->X, c.columns[i][0], 1e-4);
            EXPECT_NEAR(xyz->Y, c.columns[i][1], 1e-4);
            EXPECT_NEAR(xyz->Z, c.columns[i][2], 1e-4);
        }
        const auto* white = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, cmsSigMediaWhitePointTag));
        ASSERT_NE(white, nullptr);
        // This is the Z of D65 white; D50, to which the colorants are adapted, has 0.8249. Version
        // 2 display profiles may keep the display's own white in this tag.
        EXPECT_NEAR(white->Z, 1.0890, 1e-4);
        const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, cmsSigRedTRCTag));
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(cmsGetToneCurveEstimatedTableEntries(curve), 182u);
        // The sRGB curve gives ((0.5 + 0.055) / 1.055)^2.4 = 0.2140. The tolerance leaves room for
        // interpolating between table entries.
        EXPECT_NEAR(cmsEvalToneCurveFloat(curve, 0.5f), 0.2140f, 0.002f);
        cmsCloseProfile(profile);
    }
}

TEST(IccProfile, SrgbProfileConvertsLikeLittleCmsOwnSrgb) {
    const auto bytes = icc_profile(ProfileSpace::srgb);
    cmsHPROFILE ours = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
    cmsHPROFILE reference = cmsCreate_sRGBProfile();
    cmsHTRANSFORM t = cmsCreateTransform(ours, TYPE_RGB_8, reference, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    ASSERT_NE(t, nullptr);
    for (int v : {0, 17, 64, 128, 200, 255}) {
        // Red rises while green falls and blue stays at 90, so swapped or mixed channels can't
        // cancel out.
        const std::uint8_t in[3] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(255 - v), 90};
        std::uint8_t out[3];
        cmsDoTransform(t, in, out, 1);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(out[c], in[c], 1) << v;
    }
    cmsDeleteTransform(t);
    // Display P3's pure red lies outside sRGB: it clips to red with no green or blue.
    const auto p3 = icc_profile(ProfileSpace::display_p3);
    cmsHPROFILE wide = cmsOpenProfileFromMem(p3.data(), static_cast<cmsUInt32Number>(p3.size()));
    // Relative colorimetric maps white to white and leaves colours that fit unchanged. What
    // doesn't fit is cut off at the limits of the 8-bit output.
    t = cmsCreateTransform(wide, TYPE_RGB_8, reference, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    const std::uint8_t red[3] = {255, 0, 0};
    std::uint8_t out[3];
    cmsDoTransform(t, red, out, 1);
    EXPECT_EQ(out[0], 255);
    EXPECT_LT(out[1], 40);
    cmsDeleteTransform(t);
    cmsCloseProfile(wide);
    cmsCloseProfile(ours);
    cmsCloseProfile(reference);
}

// ---- the Exif block ----

metadata::FieldList sample_fields() {
    // The fields are added out of order, 272 before 271, and the directories are mixed. The writer
    // has to sort and group them itself, since TIFF directories need ascending tags.
    metadata::FieldList f;
    metadata::set_field(f, 272, exif::Context::tiff, exif::Ascii{{"Model X"}});
    metadata::set_field(f, 271, exif::Context::tiff, exif::Ascii{{"Maker"}});
    metadata::set_field(f, 33434, exif::Context::exif, exif::RationalList{{{1, 250}}});
    // The negative numerator checks that signed fractions keep their sign on the way through the
    // block.
    metadata::set_field(f, 37380, exif::Context::exif, exif::SRationalList{{{-2, 3}}});
    metadata::set_field(f, 2, exif::Context::gps, exif::RationalList{{{52, 1}, {30, 1}, {0, 1}}});
    metadata::set_field(f, 40962, exif::Context::exif, exif::Long{{600}});
    metadata::set_field(f, 274, exif::Context::tiff, exif::Short{{1}});
    return f;
}

TEST(ExifBlock, WritesDirectoriesThatOurReaderReadsBack) {
    auto block = write_exif_block(sample_fields());
    ASSERT_TRUE(block);
    ASSERT_GE(block->size(), 8u);
    // The little-endian TIFF header: "II" for the byte order, then 42 as a 16-bit number, low byte
    // first.
    EXPECT_EQ(Bytes(block->begin(), block->begin() + 4), (Bytes{'I', 'I', 42, 0}));
    auto data = exif::read_raw(*block, exif::Mode::strict);
    ASSERT_TRUE(data) << data.error().text;
    EXPECT_EQ(std::get<exif::Ascii>(data->get(exif::tags::make)->value).elements, std::vector<std::string>{"Maker"});
    EXPECT_EQ(std::get<exif::Ascii>(data->get(exif::tags::model)->value).elements, std::vector<std::string>{"Model X"});
    EXPECT_EQ(std::get<exif::RationalList>(data->get(exif::tags::exposure_time)->value).elements[0], (exif::Rational{1, 250}));
    EXPECT_EQ(std::get<exif::SRationalList>(data->get(exif::tags::exposure_bias_value)->value).elements[0],
              (exif::SRational{-2, 3}));
    EXPECT_EQ(exif::first_unsigned(data->get(exif::Tag{exif::Context::exif, 40962})->value), 600u);
    EXPECT_NE(data->get(exif::Tag{exif::Context::gps, 2}), nullptr);
    // Entries of the first directory ascend: Make, Model, Orientation, then the two links.
    std::vector<std::uint16_t> first;
    // Picks out the entries of the main directory in the order in which the reader lists them; the
    // Exif and GPS entries are numbered separately.
    for (const auto& field : data->fields())
        if (field.tag.context == exif::Context::tiff) first.push_back(field.tag.number);
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
}

// exif_block returns no block in both cases. An empty list is normal, whereas fields that can't be
// written leave a log line, because the export then goes on without its metadata.
TEST(ExifBlock, EmptyListGivesNoneAndUnwritableValuesAreLogged) {
    EXPECT_FALSE(exif_block({}));
    metadata::FieldList bad;
    // A value of unknown type can't be written, which makes the whole block fail and not just this
    // field.
    metadata::set_field(bad, 271, exif::Context::tiff, exif::Unknown{99, 1, 0});
    // The capture has to exist before the call, or the message would be missed.
    base::log::Capture log;
    EXPECT_FALSE(exif_block(bad));
    EXPECT_TRUE(log.contains(metadata_target, "Exported without metadata: couldn't write its Exif ("));
}

TEST(ExifBlock, SetFieldReplacesEveryEqualTagAndAppends) {
    metadata::FieldList f = sample_fields();
    // Added directly, because set_field would never leave two fields with the same tag.
    f.push_back(exif::Field{{exif::Context::tiff, 271}, exif::In::primary, exif::Ascii{{"again"}}});
    metadata::set_field(f, 271, exif::Context::tiff, exif::Ascii{{"Last"}});
    ASSERT_EQ(std::count_if(f.begin(), f.end(), [](const auto& x) { return x.tag.number == 271; }), 1);
    // Both old entries are removed and the new one goes to the end, not into the place of the
    // first. The other fields keep their order, so 272 is still in front.
    EXPECT_EQ(f.back().tag, (exif::Tag{exif::Context::tiff, 271}));
    EXPECT_EQ(f.front().tag.number, 272);
}

// ---- where the block goes ----

TEST(ExifInsert, JpegApp1ComesRightAfterTheStartAndHoldsAtMost65527Bytes) {
    auto jpeg = encode_jpeg(flat8(8, 8, 10, 20, 30), 90, {});
    ASSERT_TRUE(jpeg);
    // The larger size is the limit. A segment's 16-bit length counts its own two bytes and the six
    // of "Exif" with its zeros, so 65535 − 8 = 65527 bytes are left for the block.
    for (std::size_t size : {std::size_t{16}, max_jpeg_exif}) {
        Bytes block(size, 0x5A);
        auto out = insert_jpeg_exif(*jpeg, block);
        ASSERT_TRUE(out) << size;
        // The ten extra bytes are the marker (2), the length (2) and the "Exif" prefix (6).
        ASSERT_EQ(out->size(), jpeg->size() + size + 10);
        EXPECT_EQ((Bytes(out->begin(), out->begin() + 4)), (Bytes{0xFF, 0xD8, 0xFF, 0xE1}));
        // High byte first, as everywhere in JPEG. The length leaves out the two marker bytes, so
        // it is size + 8 although the file grows by size + 10.
        EXPECT_EQ(std::size_t((*out)[4]) << 8 | (*out)[5], size + 8);
        EXPECT_EQ(std::memcmp(out->data() + 6, "Exif\0\0", 6), 0);
        // The encoder's own APP0 follows the block.
        EXPECT_EQ((*out)[12 + size], 0xFF);
        EXPECT_EQ((*out)[13 + size], 0xE0);
        EXPECT_TRUE(export_test::decode_jpeg(*out).ok);
    }
    // One byte over the limit has to be an error: a wrapped length would make readers lose their
    // place in the file.
    auto too_large = insert_jpeg_exif(*jpeg, Bytes(65528, 0));
    ASSERT_FALSE(too_large);
    EXPECT_EQ(too_large.error().message(), "metadata too large for JPEG");
    EXPECT_EQ(insert_jpeg_exif(Bytes{0x89, 'P'}, Bytes(4)).error().message(), "not a JPEG");
}

TEST(ExifInsert, PngExifChunkSitsAtByte33WithItsCrc) {
    auto png = encode_png(flat8(5, 3, 1, 2, 3), 16, icc_profile(ProfileSpace::srgb));
    ASSERT_TRUE(png);
    auto block = write_exif_block(sample_fields());
    ASSERT_TRUE(block);
    auto out = insert_png_exif(*png, *block);
    ASSERT_TRUE(out);
    // The PNG signature takes 8 bytes and the IHDR chunk 25: length 4, type 4, data 13 and
    // checksum 4. The new chunk therefore starts at 8 + 25 = 33, ahead of the image data.
    const std::uint8_t* chunk = out->data() + 33;
    const std::uint32_t length = std::uint32_t(chunk[0]) << 24 | chunk[1] << 16 | chunk[2] << 8 | chunk[3];
    EXPECT_EQ(length, block->size());
    EXPECT_EQ(std::memcmp(chunk + 4, "eXIf", 4), 0);
    const std::uint8_t* crc_at = chunk + 8 + length;
    const std::uint32_t crc = std::uint32_t(crc_at[0]) << 24 | crc_at[1] << 16 | crc_at[2] << 8 | crc_at[3];
    // A PNG checksum covers the type and the data but not the length field, so it starts at chunk
    // + 4 and runs over length + 4 bytes.
    EXPECT_EQ(crc, crc32(0, chunk + 4, length + 4));
    const auto decoded = export_test::decode_png(*out);
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.exif, *block);
    EXPECT_EQ(insert_png_exif(Bytes(40, 0), *block).error().message(), "not a PNG");
    // Signature and IHDR are intact here, but nothing follows them, and this too is refused.
    EXPECT_EQ(insert_png_exif(Bytes(out->begin(), out->begin() + 33), *block).error().message(), "not a PNG");
}

// ---- encoders ----

TEST(JpegEncoder, FullChromaTheQualityRuleAndTheProfile) {
    const auto profile = icc_profile(ProfileSpace::display_p3);
    // The expected numbers follow libjpeg's scaling of its base table, whose entries here are 16
    // and 99. The percentage is 5000 / quality below 50 and 200 − 2 × quality from there on.
    // Quality 95 gives 10 percent, so 1.6 rounds to 2 and 9.9 to 10; quality 10 gives 500 percent,
    // so 80 and 495, which is capped at 255. Quality 0 is treated as 1 and 200 as 100, and no
    // entry drops below 1.
    struct Case {
        unsigned quality;
        std::uint16_t first, last;  // luminance table entries 0 and 63 (natural order)
    } cases[] = {{50, 16, 99}, {95, 2, 10}, {0, 255, 255}, {200, 1, 1}, {10, 80, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        // 17 × 9 is one more than a multiple of eight on both sides, so the encoder has to fill up
        // partial blocks.
        auto jpeg = encode_jpeg(flat8(17, 9, 200, 100, 50), c.quality, profile);
        ASSERT_TRUE(jpeg);
        const auto d = export_test::decode_jpeg(*jpeg);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.width, 17u);
        EXPECT_EQ(d.height, 9u);
        EXPECT_EQ(d.components, 3u);
        for (int k = 0; k < 3; ++k) {
            // Factors of 1 × 1 for all three components mean that colour is stored at full
            // resolution.
            EXPECT_EQ(d.sampling[k][0], 1);
            EXPECT_EQ(d.sampling[k][1], 1);
        }
        EXPECT_EQ(d.icc, Bytes(profile.begin(), profile.end()));
        ASSERT_EQ(d.luma_table.size(), 64u);
        EXPECT_EQ(d.luma_table[0], c.first);
        EXPECT_EQ(d.luma_table[63], c.last);
    }
    auto fine = encode_jpeg(flat8(16, 16, 200, 100, 50), 95, {});
    const auto d = export_test::decode_jpeg(*fine);
    EXPECT_NEAR(d.pixels[0], 200, 2);
    EXPECT_NEAR(d.pixels[1], 100, 2);
    EXPECT_NEAR(d.pixels[2], 50, 2);
    // An image without pixels is reported as a failure and doesn't yield an empty file.
    EXPECT_FALSE(encode_jpeg(Image::blank(0, 0, Layout::Rgba8), 90, {}));
}

TEST(PngEncoder, SixteenBitRgbWithTheProfile) {
    const Image image = gradient16(7, 5);
    const auto profile = icc_profile(ProfileSpace::srgb);
    auto png = encode_png(image, 16, profile);
    ASSERT_TRUE(png);
    const auto d = export_test::decode_png(*png);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.bits, 16);
    EXPECT_EQ(d.color, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(d.icc, Bytes(profile.begin(), profile.end()));
    const auto& in = image.as<std::uint16_t>();
    for (std::size_t p = 0; p < 35; ++p)
        for (int c = 0; c < 3; ++c) ASSERT_EQ(d.samples[p * 3 + c], in[p * 4 + c]);
    // An 8-bit rendering becomes 16 bits by × 257.
    auto wide = encode_png(flat8(2, 2, 1, 128, 255), 16, {});
    const auto w = export_test::decode_png(*wide);
    // 257 maps the ends of the range onto each other: 0 stays 0 and 255 becomes 65535. Multiplying
    // by 256 would leave white at 65280.
    EXPECT_EQ(w.samples[0], 257);
    EXPECT_EQ(w.samples[1], 128 * 257);
    EXPECT_EQ(w.samples[2], 65535);
}

// PNG allows 2^31 - 1 pixels a side: a fax page's width is written and read back.
TEST(PngEncoder, ARowWiderThanAMillionPixelsIsWritten) {
    // 1048575 pixels, above the limit of 1000000 that libpng sets by default. Writing and reading
    // both work only if that limit is raised.
    constexpr std::uint32_t width = (1u << 20) - 1;
    Image image = flat8(width, 2, 10, 20, 30);
    // Marks the red sample of the very last pixel, so the test sees whether the end of a long row
    // is really there.
    image.as<std::uint8_t>()[(std::size_t{width} * 2 - 1) * 4] = 250;
    for (const int bits : {8, 16}) {
        SCOPED_TRACE(bits);
        auto png = encode_png(image, bits, {});
        ASSERT_TRUE(png) << png.error().message();
        const auto d = export_test::decode_png(*png);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.width, width);
        EXPECT_EQ(d.height, 2u);
        ASSERT_EQ(d.samples.size(), std::size_t{width} * 2 * 3);
        // An 8-bit file holds the samples as they are, a 16-bit one holds them times 257.
        const int one = bits == 16 ? 257 : 1;
        EXPECT_EQ(d.samples[1], 20 * one);
        EXPECT_EQ(d.samples.back(), 30 * one);
        // The last pixel's three samples close the list: red is third from the end and blue is
        // last.
        EXPECT_EQ(d.samples[d.samples.size() - 3], 250 * one);
    }
}

struct TiffRead {
    std::uint32_t width = 0, height = 0, rows_per_strip = 0;
    // The widths of these members matter: libtiff writes through untyped pointers and expects 16
    // bits for these tags, 32 bits for the sizes and float for the resolutions.
    std::uint16_t bits = 0, compression = 0, photometric = 0, samples = 0, unit = 0, format = 0;
    float xres = 0, yres = 0;
    Bytes icc;
    std::map<int, std::string> texts;
    std::vector<std::uint16_t> pixels;
};

// If the file can't be opened, the result keeps its zeros and empty lists, so the caller's
// comparisons fail instead of this function.
TiffRead read_tiff(const std::filesystem::path& path) {
    TiffRead r;
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif) return r;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &r.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &r.height);
    TIFFGetField(tif, TIFFTAG_ROWSPERSTRIP, &r.rows_per_strip);
    TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &r.bits);
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &r.compression);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &r.photometric);
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &r.samples);
    TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &r.unit);
    TIFFGetField(tif, TIFFTAG_SAMPLEFORMAT, &r.format);
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &r.xres);
    TIFFGetField(tif, TIFFTAG_YRESOLUTION, &r.yres);
    std::uint32_t icc_len = 0;
    void* icc = nullptr;
    // libtiff keeps ownership of the profile and of the texts below, and both vanish with
    // TIFFClose, so they are copied here.
    if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &icc_len, &icc))
        r.icc.assign(static_cast<std::uint8_t*>(icc), static_cast<std::uint8_t*>(icc) + icc_len);
    for (int tag : {TIFFTAG_MAKE, TIFFTAG_MODEL, TIFFTAG_DATETIME, TIFFTAG_SOFTWARE, TIFFTAG_ARTIST, TIFFTAG_COPYRIGHT}) {
        char* text = nullptr;
        // A tag that isn't in the file gets no entry, and at() in the test then throws instead of
        // returning an empty text.
        if (TIFFGetField(tif, tag, &text) && text) r.texts[tag] = text;
    }
    if (r.bits == 16) {
        Bytes row(TIFFScanlineSize(tif));
        for (std::uint32_t y = 0; y < r.height; ++y) {
            // A read error ends the loop early. The pixel list is then too short, which the size
            // check in the test catches.
            if (TIFFReadScanline(tif, row.data(), y) < 0) break;
            // libtiff returns 16-bit samples in the byte order of the machine; they are put
            // together here low byte first, as on a little-endian one.
            for (std::size_t i = 0; i + 1 < row.size(); i += 2) r.pixels.push_back(static_cast<std::uint16_t>(row[i] | row[i + 1] << 8));
        }
    }
    TIFFClose(tif);
    return r;
}

TEST(TiffEncoder, TagSetStripsAndPixels) {
    test_support::TempFolder folder;
    const Image image = gradient16(1000, 400);
    const auto profile = icc_profile(ProfileSpace::srgb);
    const std::vector<std::pair<std::uint16_t, std::string>> texts = {
        {271, "Maker"}, {272, "Model"}, {305, "VANTReL 1.1.1"}, {315, "Zoë Müller"}, {33432, "© 2024 Łódź"}};
    auto tiff = encode_tiff(image, 16, profile, texts);
    ASSERT_TRUE(tiff);
    EXPECT_EQ(export_test::tiff_tags(*tiff),
              (std::vector<std::uint16_t>{256, 257, 258, 259, 262, 271, 272, 273, 277, 278, 279, 282, 283, 296, 305, 315,
                                          339, 33432, 34675}));
    test_support::write_bytes(folder / "out.tif", std::string_view(reinterpret_cast<const char*>(tiff->data()), tiff->size()));
    const TiffRead r = read_tiff(folder / "out.tif");
    EXPECT_EQ(r.width, 1000u);
    EXPECT_EQ(r.height, 400u);
    // A row takes 1000 × 3 × 2 = 6000 bytes, and 1000000 / 6000 = 166.7 is rounded up. The 400
    // rows thus fall into strips of 167, 167 and 66, so the last strip is a short one.
    EXPECT_EQ(r.rows_per_strip, 167u);
    EXPECT_EQ(r.bits, 16);
    EXPECT_EQ(r.compression, COMPRESSION_ADOBE_DEFLATE);
    EXPECT_EQ(r.photometric, PHOTOMETRIC_RGB);
    EXPECT_EQ(r.samples, 3);
    // Without a unit, the two resolutions of 1 say only that the pixels are square.
    EXPECT_EQ(r.unit, RESUNIT_NONE);
    EXPECT_EQ(r.format, SAMPLEFORMAT_UINT);
    EXPECT_EQ(r.xres, 1.0f);
    EXPECT_EQ(r.yres, 1.0f);
    EXPECT_EQ(r.icc, Bytes(profile.begin(), profile.end()));
    EXPECT_EQ(r.texts.at(TIFFTAG_MAKE), "Maker");
    EXPECT_EQ(r.texts.at(TIFFTAG_ARTIST), "Zoe Muller");
    EXPECT_EQ(r.texts.at(TIFFTAG_COPYRIGHT), "(C) 2024 Lodz");
    ASSERT_EQ(r.pixels.size(), std::size_t{1000} * 400 * 3);
    const auto& in = image.as<std::uint16_t>();
    // Stepping by 997 in rows of 1000 moves one row down and three columns left each time, so
    // about 400 samples reach every strip and many columns.
    for (std::size_t p = 0; p < std::size_t{1000} * 400; p += 997)
        for (int c = 0; c < 3; ++c) ASSERT_EQ(r.pixels[p * 3 + c], in[p * 4 + c]) << p;
}

TEST(TiffEncoder, RowsPerStripHoldAboutAMillionBytes) {
    // The strip height is 1000000 bytes divided by the bytes in a row, rounded up: 6000 pixels
    // take 36000 bytes, and 27.8 becomes 28. A row larger than the target still gets a strip of
    // its own. Width 0 gives the same result as a row of one byte, so nothing is divided by zero.
    EXPECT_EQ(rows_per_strip(1000, 16), 167u);
    EXPECT_EQ(rows_per_strip(6000, 16), 28u);
    EXPECT_EQ(rows_per_strip(1, 16), 166667u);
    EXPECT_EQ(rows_per_strip(1000000, 16), 1u);
    EXPECT_EQ(rows_per_strip(0, 16), 1000000u);
}

TEST(TiffText, NonAsciiTextBecomesAsciiTiffAllows) {
    // Accents are dropped, and letters without a plain form become several, as in "Strasse" and
    // "AEro". A zero byte is removed because it would end a TIFF string early. Each byte that
    // isn't valid UTF-8 turns into a question mark.
    const std::pair<std::string, std::string> cases[] = {
        {"Plain Name", "Plain Name"},
        {"Zoë Müller", "Zoe Muller"},
        {"Straße", "Strasse"},
        {"Søren Ærø", "Soren AEro"},
        {std::string("a\0b", 3), "ab"},
        {"\xFF\xFEx", "??x"},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(tiff_ascii(in), want) << in;
    // The Japanese part may come out in any form as long as it is ASCII; only the Russian word has
    // a fixed spelling here.
    const std::string out = tiff_ascii("東京 Москва");
    // c > 0 rules out zero bytes and, where char is signed, everything from 0x80 up. The second
    // test does the latter where char is unsigned.
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](char c) { return c > 0 && static_cast<unsigned char>(c) < 0x80; }));
    EXPECT_NE(out.find("Moskva"), std::string::npos);
}

}  // namespace format_test
