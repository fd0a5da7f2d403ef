// Photos with embedded colour profiles (built here with lcms2) decode to what lcms2 makes of them
// in sRGB; PNG's colour chunks follow libpng's rules; CMYK goes through its profile and CIELab
// through its D50 white. Photos without a profile stay as they are.
#include "core/photo/decode_image.hpp"

#include <gtest/gtest.h>
#include <lcms2.h>
#include <tiffio.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/jpeg_encoder.hpp"
#include "image_fixtures.hpp"
#include "support/temp_folder.hpp"

namespace vantrel_core::photo {
namespace input_colour_test {

using Bytes = std::vector<std::uint8_t>;
// Sixteen steps of 17 span 0 to 255 exactly, and 16 × 16 splits into the four 8 × 8 blocks that
// the CMYK test fills.
constexpr std::uint32_t W = 16, H = 16;

// A ramp through saturated and pale colours, 8 bits per sample.
Bytes picture(int channels = 3) {
    Bytes p;
    for (std::uint32_t y = 0; y < H; ++y)
        for (std::uint32_t x = 0; x < W; ++x) {
            p.push_back(static_cast<std::uint8_t>(x * 17));
            p.push_back(static_cast<std::uint8_t>(255 - y * 17));
            // The product wraps at 256, so blue jumps about instead of following the other two
            // ramps: x = y = 15 gives 1575, stored as 39.
            p.push_back(static_cast<std::uint8_t>((x * y * 7) % 256));
            // Alpha runs from 128 to 143 and so is never 0. libwebp's simple lossless encoder may
            // drop the colour under fully transparent pixels, which would spoil the comparison.
            if (channels == 4) p.push_back(static_cast<std::uint8_t>(128 + x));
        }
    return p;
}

// Takes over the profile and closes it, so the handle must not be used after the call. The first
// save, with no buffer, only asks for the size; the second fills the bytes.
Bytes saved(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    Bytes bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// `gamma` is the exponent from sample to light, the inverse of what a PNG's gAMA chunk states. One
// curve serves all three channels and is freed once, after the profile has been given its own
// copy.
cmsHPROFILE rgb_profile(cmsCIExyYTRIPLE primaries, double gamma) {
    const cmsCIExyY d65{0.3127, 0.3290, 1};
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE p = cmsCreateRGBProfile(&d65, &primaries, curves);
    cmsFreeToneCurve(curve);
    return p;
}

// Adobe RGB (1998): its primaries, D65 and a gamma of 563/256.
Bytes adobe_rgb() { return saved(rgb_profile({{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}}, 563.0 / 256)); }

// A press-like CMYK profile: a 3-point grid per ink from CMYK to Lab, each ink darkening its
// complement with a warm cast, so that no naive inversion can match it.
Bytes cmyk_profile() {
    cmsHPROFILE p = cmsCreateProfilePlaceholder(nullptr);
    // lcms2 stores a version 2 table as lut16, where Lab has the older 16-bit encoding. The table
    // below is therefore filled with cmsFloat2LabEncodedV2, and the two have to be changed
    // together.
    cmsSetProfileVersion(p, 2.1);
    cmsSetDeviceClass(p, cmsSigOutputClass);
    cmsSetColorSpace(p, cmsSigCmykData);
    cmsSetPCS(p, cmsSigLabData);
    std::vector<cmsUInt16Number> table;
    // lcms2 expects the last input to vary fastest, so black has to be the innermost loop. The 3 ×
    // 3 × 3 × 3 nodes of three values make 243 entries.
    for (int c = 0; c < 3; ++c)
        for (int m = 0; m < 3; ++m)
            for (int y = 0; y < 3; ++y)
                for (int k = 0; k < 3; ++k) {
                    const double ink[4] = {c / 2.0, m / 2.0, y / 2.0, k / 2.0};
                    cmsCIELab lab{};
                    // Bare paper is L 96, a 2, b 4. Full magenta alone gives L 96 × 0.55 = 52.8, a
                    // 62, b -1, and full black alone leaves L 9.6. Even with every ink full, L
                    // stays above 0 at 1.44.
                    lab.L = 96 * (1 - 0.3 * ink[0] - 0.45 * ink[1] - 0.1 * ink[2]) * (1 - 0.9 * ink[3]);
                    lab.a = -40 * ink[0] + 60 * ink[1] - 5 * ink[2] + 2;
                    lab.b = -45 * ink[0] - 5 * ink[1] + 75 * ink[2] + 4;
                    cmsUInt16Number encoded[3];
                    cmsFloat2LabEncodedV2(encoded, &lab);
                    table.insert(table.end(), encoded, encoded + 3);
                }
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 4, 3);
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocCLut16bit(nullptr, 3, 4, 3, table.data()));
    // cmsWriteTag keeps its own copy, which is why the pipeline can be freed straight after. Only
    // the direction from ink to Lab is written, so the profile serves as the source of a transform
    // and not as its destination.
    cmsWriteTag(p, cmsSigAToB0Tag, pipeline);
    cmsPipelineFree(pipeline);
    cmsWriteTag(p, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    return saved(p);
}

// What lcms2 itself makes of `pixels` from the profile into sRGB.
Bytes lcms_srgb(const Bytes& icc, cmsUInt32Number in_type, const void* pixels, std::size_t count,
                cmsUInt32Number out_type = TYPE_RGB_8, std::size_t out_bytes_per_pixel = 3) {
    // An empty `icc` means that the pixels are Lab, for which lcms2 makes a profile with a D50
    // white.
    cmsHPROFILE in = icc.empty() ? cmsCreateLab4Profile(nullptr)
                                 : cmsOpenProfileFromMem(icc.data(), static_cast<cmsUInt32Number>(icc.size()));
    cmsHPROFILE out = cmsCreate_sRGBProfile();
    // The intent and black point compensation are part of the expected values: a decoder
    // converting with other settings would drift from them. The alpha flag carries the fourth
    // channel across unchanged, which the WebP case relies on.
    cmsHTRANSFORM t = cmsCreateTransform(in, in_type, out, out_type, INTENT_RELATIVE_COLORIMETRIC,
                                         cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_COPY_ALPHA);
    EXPECT_NE(t, nullptr);
    // `out_bytes_per_pixel` has to match `out_type`, as lcms2 writes by the type alone.
    // TYPE_RGB_16 needs 6, so 256 pixels take 1,536 bytes.
    Bytes result(count * out_bytes_per_pixel);
    cmsDoTransform(t, pixels, result.data(), static_cast<cmsUInt32Number>(count));
    cmsDeleteTransform(t);
    cmsCloseProfile(in);
    cmsCloseProfile(out);
    return result;
}

// Adds the profile as one APP2 segment.
Bytes with_jpeg_icc(Bytes jpeg, const Bytes& icc) {
    Bytes segment{0xFF, 0xE2};
    // The length counts its own 2 bytes, the 14 of the identifier and chunk numbers, and the
    // profile, but not the marker. It has 16 bits, so the profile can hold at most 65,519 bytes.
    const std::size_t length = 2 + 14 + icc.size();
    segment.insert(segment.end(), {std::uint8_t(length >> 8), std::uint8_t(length)});
    for (char c : std::string("ICC_PROFILE")) segment.push_back(static_cast<std::uint8_t>(c));
    // The zero ends the identifier, since the loop over the string stops before its terminator.
    // The two ones say chunk 1 of 1.
    segment.insert(segment.end(), {0, 1, 1});
    segment.insert(segment.end(), icc.begin(), icc.end());
    // The segment goes right after the two-byte start-of-image marker, which has to stay first.
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

using image_fixtures::PngColour;

// 8-bit samples as 8 or 16 bits (v × 257).
Bytes png_file(const Bytes& rgb, bool sixteen, const PngColour& colour) {
    std::vector<std::uint16_t> samples;
    for (auto v : rgb) samples.push_back(static_cast<std::uint16_t>(sixteen ? v * 257 : v));
    return image_fixtures::encode_png(W, H, 3, samples, sixteen, {}, colour);
}

Bytes read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes tiff_file(const std::filesystem::path& path, std::uint16_t photometric, std::uint16_t spp, std::uint16_t bits,
                const void* samples, const Bytes& icc) {
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, W);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, H);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, spp);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 4);
    if (photometric == PHOTOMETRIC_SEPARATED) TIFFSetField(tiff, TIFFTAG_INKSET, INKSET_CMYK);
    if (!icc.empty()) TIFFSetField(tiff, TIFFTAG_ICCPROFILE, static_cast<std::uint32_t>(icc.size()), icc.data());
    // Multiplying before dividing by 8 gives the bytes of a row: 16 × 4 × 8 / 8 = 64 for CMYK, 16
    // × 3 × 16 / 8 = 96 for 16-bit Lab.
    const std::size_t stride = std::size_t{W} * spp * bits / 8;
    for (std::uint32_t y = 0; y < H; ++y)
        TIFFWriteScanline(tiff, const_cast<std::uint8_t*>(static_cast<const std::uint8_t*>(samples) + y * stride), y, 0);
    TIFFClose(tiff);
    return read_file(path);
}

Bytes webp_file(const Bytes& rgba, const Bytes& icc) {
    std::uint8_t* encoded = nullptr;
    const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), W, H, W * 4, &encoded);
    WebPData image{encoded, size};
    // The mux copies the image, so `encoded` remains this function's to release with WebPFree.
    WebPMux* mux = WebPMuxCreate(&image, 1);
    const WebPData profile{icc.data(), icc.size()};
    WebPMuxSetChunk(mux, "ICCP", &profile, 1);
    WebPData assembled{};
    WebPMuxAssemble(mux, &assembled);
    Bytes out(assembled.bytes, assembled.bytes + assembled.size);
    WebPDataClear(&assembled);
    WebPMuxDelete(mux);
    WebPFree(encoded);
    return out;
}

// A CMYK JPEG as Photoshop writes it: inverted samples under an Adobe marker.
Bytes cmyk_jpeg(const Bytes& ink) {
    Bytes inverted(ink.size());
    // An ink of 200 is stored as 55, and bare paper as 255.
    for (std::size_t i = 0; i < ink.size(); ++i) inverted[i] = static_cast<std::uint8_t>(255 - ink[i]);
    return codec_fixtures::encode_jpeg(inverted, W, H, 4, {.quality = 100, .full_chroma = true});
}

// A failed decode is recorded and gives an empty image. ASSERT_TRUE can't be used here, as it
// needs a function that returns nothing.
image::Image decoded(const Bytes& file, ImageFormat format) {
    auto result = decode_image_bytes(file, format);
    EXPECT_TRUE(result) << result.error().full();
    return result ? std::move(result->image) : image::Image{};
}

// The largest difference between the decoded image's samples and the expected ones, and the
// largest between the unconverted samples and the expected (so that a no-op can't pass).
template <class T>
std::pair<int, int> differences(const image::Image& image, const std::vector<T>& expected, const std::vector<T>& raw) {
    // `T` has to be the sample type of the image's layout: std::uint8_t for 8 bits, std::uint16_t
    // for 16.
    const auto& s = image.as<T>();
    EXPECT_EQ(s.size(), expected.size());
    int most = 0, moved = 0;
    // The loop stops at the shorter of the two, so a size mismatch is reported above without
    // reading past either end. `raw` has to be at least as long as `expected`.
    for (std::size_t i = 0; i < std::min(s.size(), expected.size()); ++i) {
        // With 101 decoded, 100 expected and 130 in the raw samples, `most` becomes at least 1 and
        // `moved` at least 30.
        most = std::max(most, std::abs(int(s[i]) - int(expected[i])));
        moved = std::max(moved, std::abs(int(raw[i]) - int(expected[i])));
    }
    return {most, moved};
}

TEST(InputColour, AnEmbeddedAdobeRgbProfileIsConvertedToSrgbInEveryFormat) {
    test_support::TempFolder folder;
    const Bytes icc = adobe_rgb();
    const Bytes rgb = picture(3), rgba = picture(4);

    const Bytes plain_jpeg = image_fixtures::encode_jpeg(W, H, 3, rgb);
    // The JPEG's own samples (lossy), as lcms2 converts them.
    const image::Image unmanaged = decoded(plain_jpeg, ImageFormat::Jpeg);
    struct Case {
        const char* name;
        Bytes file;
        ImageFormat format;
        const Bytes* source;  // the 8-bit samples the file holds
        cmsUInt32Number type;
    };
    const Bytes& jpeg_samples = unmanaged.as<std::uint8_t>();
    const Case cases[] = {
        {"JPEG", with_jpeg_icc(plain_jpeg, icc), ImageFormat::Jpeg, &jpeg_samples, TYPE_RGB_8},
        {"PNG", png_file(rgb, false, {.icc = icc}), ImageFormat::Png, &rgb, TYPE_RGB_8},
        {"TIFF", tiff_file(folder / "a.tif", PHOTOMETRIC_RGB, 3, 8, rgb.data(), icc), ImageFormat::Tiff, &rgb, TYPE_RGB_8},
        {"WebP", webp_file(rgba, icc), ImageFormat::Webp, &rgba, TYPE_RGBA_8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The WebP keeps its alpha through the decode, so its expected samples have four channels
        // and alpha is compared too.
        const std::size_t channels = c.type == TYPE_RGBA_8 ? 4 : 3;
        const Bytes expected = lcms_srgb(icc, c.type, c.source->data(), W * H, c.type, channels);
        const image::Image image = decoded(c.file, c.format);
        const auto [most, moved] = differences(image, expected, *c.source);
        // Samples left unconverted would make `most` equal to `moved`, and no value is both at
        // most 2 and above 10.
        EXPECT_LE(most, 2);
        EXPECT_GT(moved, 10);
    }

    // 16 bits keep 16 bits through the conversion.
    std::vector<std::uint16_t> wide(rgb.begin(), rgb.end());
    for (auto& v : wide) v = static_cast<std::uint16_t>(v * 257);
    std::vector<std::uint16_t> expected(wide.size());
    const Bytes converted = lcms_srgb(icc, TYPE_RGB_16, wide.data(), W * H, TYPE_RGB_16, 6);
    // lcms_srgb returns plain bytes. TYPE_RGB_16 is in the machine's own byte order, so copying
    // them gives the 16-bit samples directly.
    std::memcpy(expected.data(), converted.data(), converted.size());
    const auto [most, moved] = differences(decoded(png_file(rgb, true, {.icc = icc}), ImageFormat::Png), expected, wide);
    // One 8-bit level is 257 in 16 bits, so these are the same bounds of 2 and 10 levels as above.
    EXPECT_LE(most, 2 * 257);
    EXPECT_GT(moved, 10 * 257);
}

TEST(InputColour, PngColourChunksFollowLibpngsRules) {
    const Bytes rgb = picture(3);
    const std::array<double, 8> adobe{0.3127, 0.3290, 0.64, 0.33, 0.21, 0.71, 0.15, 0.06};
    // sRGB's primaries with a straight-line curve: what a gamma of 1.0 is expected to mean whether
    // or not the chromaticities are given.
    const Bytes linear_icc = saved(rgb_profile({{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}}, 1.0));
    // gAMA holds the exponent from light to sample and a profile the one from sample to light,
    // hence the inverse, about 2.2.
    const Bytes adobe_gamma_icc = saved(rgb_profile({{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}}, 1 / 0.45455));
    struct Case {
        const char* name;
        PngColour colour;
        const Bytes* profile;  // what the chunks describe; none: the samples stay as they are
    };
    // A gamma alone counts as sRGB's when it is close enough: 1 / 2.1 is 0.47619, which is 4.8 %
    // above 0.45455, so that row expects no conversion. The Adobe row has the same gamma as sRGB
    // and is converted for its chromaticities alone.
    const Case cases[] = {
        {"gamma 1.0", {.gamma = 1.0}, &linear_icc},
        {"gamma 1.0 with sRGB's chromaticities", {.gamma = 1.0, .chromaticities = std::array<double, 8>{0.3127, 0.3290, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06}}, &linear_icc},
        {"Adobe chromaticities at sRGB's gamma", {.gamma = 0.45455, .chromaticities = adobe}, &adobe_gamma_icc},
        {"gamma 1/2.2 alone", {.gamma = 0.45455}, nullptr},
        {"gamma 1/2.1 alone, within 5 %", {.gamma = 1 / 2.1}, nullptr},
        {"an sRGB chunk", {.srgb = true}, nullptr},
        {"nothing", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const image::Image image = decoded(png_file(rgb, false, c.colour), ImageFormat::Png);
        const Bytes expected = c.profile ? lcms_srgb(*c.profile, TYPE_RGB_8, rgb.data(), W * H) : rgb;
        const auto [most, moved] = differences(image, expected, rgb);
        // Without a profile the samples must come back bit for bit, so no rounding is allowed.
        EXPECT_LE(most, c.profile ? 2 : 0);
        // Where nothing is converted, `expected` is `rgb` itself and `moved` is 0, so the check
        // makes sense only with a profile.
        if (c.profile) { EXPECT_GT(moved, 10); }
    }
}

TEST(InputColour, CmykGoesThroughItsProfile) {
    test_support::TempFolder folder;
    const Bytes icc = cmyk_profile();
    // Solid 8 × 8 blocks, which JPEG keeps within a level or two.
    Bytes ink;
    for (std::uint32_t y = 0; y < H; ++y)
        for (std::uint32_t x = 0; x < W; ++x) {
            // Blocks are numbered 0 and 1 across the top, 2 and 3 below: x = 3, y = 9 falls in
            // block 2.
            const unsigned block = (y / 8) * 2 + x / 8;
            const std::uint8_t values[4][4] = {{200, 20, 0, 0}, {0, 180, 220, 10}, {30, 30, 30, 120}, {0, 0, 0, 0}};
            ink.insert(ink.end(), values[block], values[block] + 4);
        }
    const Bytes expected = lcms_srgb(icc, TYPE_CMYK_8, ink.data(), W * H);
    // Ink as the complement of light, for the files without a profile.
    Bytes naive;
    // Adding 127 rounds the division to the nearest level. Block 2, with inks of 30 under a black
    // of 120, gives 225 × 135 / 255, stored as 119.
    for (std::size_t i = 0; i < W * H; ++i)
        for (int c = 0; c < 3; ++c) naive.push_back(static_cast<std::uint8_t>(((255 - ink[i * 4 + c]) * (255 - ink[i * 4 + 3]) + 127) / 255));

    // `naive` takes the place of the raw samples, so the second figure proves that the result is
    // more than 10 levels away from plain inversion somewhere, and the profile was really used.
    const auto tiff = differences(decoded(tiff_file(folder / "c.tif", PHOTOMETRIC_SEPARATED, 4, 8, ink.data(), icc), ImageFormat::Tiff), expected, naive);
    EXPECT_LE(tiff.first, 2);
    EXPECT_GT(tiff.second, 10);
    const auto jpeg = differences(decoded(with_jpeg_icc(cmyk_jpeg(ink), icc), ImageFormat::Jpeg), expected, naive);
    // One level more than for the TIFF leaves room for the JPEG's own loss.
    EXPECT_LE(jpeg.first, 3);
    EXPECT_GT(jpeg.second, 10);

    // With no profile, plain inversion is the expected result. It fills both arguments because
    // only the first figure is read.
    const auto plain = differences(decoded(tiff_file(folder / "p.tif", PHOTOMETRIC_SEPARATED, 4, 8, ink.data(), {}), ImageFormat::Tiff), naive, naive);
    EXPECT_LE(plain.first, 1);
    const auto plain_jpeg = differences(decoded(cmyk_jpeg(ink), ImageFormat::Jpeg), naive, naive);
    EXPECT_LE(plain_jpeg.first, 3);
}

TEST(InputColour, CielabTiffsHaveAD50White) {
    test_support::TempFolder folder;
    // L* 100, 50 and 0 without colour, then a red and a blue; a* and b* signed.
    const float lab[5][3] = {{100, 0, 0}, {50, 0, 0}, {0, 0, 0}, {54, 80, 67}, {32, 79, -108}};
    Bytes eight;
    std::vector<std::uint16_t> sixteen;
    std::vector<float> reference, reference16;
    for (std::uint32_t i = 0; i < W * H; ++i) {
        const float* c = lab[i % 5];
        // L* is scaled to the full byte and rounded: 50 gives 127.5, stored as 128.
        eight.push_back(static_cast<std::uint8_t>(std::lround(c[0] * 255 / 100)));
        // a* and b* are stored as two's complement bytes, so the blue's b* of -108 becomes 148.
        eight.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(c[1])));
        eight.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(c[2])));
        sixteen.push_back(static_cast<std::uint16_t>(std::lround(c[0] * 65535 / 100)));
        // In 16 bits a* and b* are scaled by 256 and stay signed: -108 becomes -27648, stored as
        // 37888.
        sixteen.push_back(static_cast<std::uint16_t>(static_cast<std::int16_t>(c[1] * 256)));
        sixteen.push_back(static_cast<std::uint16_t>(static_cast<std::int16_t>(c[2] * 256)));
        // The reference uses L* as the file holds it after rounding, 128 × 100 / 255 = 50.196
        // rather than 50, so the file's own precision isn't counted as a decoding error.
        reference.insert(reference.end(), {std::lround(c[0] * 255 / 100) * 100.0f / 255, c[1], c[2]});
        reference16.insert(reference16.end(), {std::lround(c[0] * 65535 / 100) * 100.0f / 65535, c[1], c[2]});
    }
    const Bytes expected = lcms_srgb({}, TYPE_Lab_FLT, reference.data(), W * H);
    const image::Image image = decoded(tiff_file(folder / "lab8.tif", PHOTOMETRIC_CIELAB, 3, 8, eight.data(), {}), ImageFormat::Tiff);
    ASSERT_EQ(image.layout, image::Layout::Rgb8);
    const auto& s = image.as<std::uint8_t>();
    // The first pixel is L* 100 without colour. Reading it against a white other than D50 would
    // tint it and pull at least one channel down.
    for (int c = 0; c < 3; ++c) EXPECT_GE(s[c], 254) << "white, channel " << c;
    EXPECT_LE(differences(image, expected, expected).first, 1);

    const image::Image wide = decoded(tiff_file(folder / "lab16.tif", PHOTOMETRIC_CIELAB, 3, 16, sixteen.data(), {}), ImageFormat::Tiff);
    ASSERT_EQ(wide.layout, image::Layout::Rgb16);
    const Bytes converted = lcms_srgb({}, TYPE_Lab_FLT, reference16.data(), W * H, TYPE_RGB_16, 6);
    std::vector<std::uint16_t> expected16(converted.size() / 2);
    std::memcpy(expected16.data(), converted.data(), converted.size());
    // A tolerance of 257 is one 8-bit level, the same as for the 8-bit file.
    EXPECT_LE(differences(wide, expected16, expected16).first, 257);
}

TEST(InputColour, SrgbAndUnreadableProfilesChangeNothing) {
    const Bytes rgb = picture(3);
    const Bytes plain = image_fixtures::encode_jpeg(W, H, 3, rgb);
    const image::Image reference = decoded(plain, ImageFormat::Jpeg);
    Bytes damaged = adobe_rgb();
    // The 128-byte header stays intact, so the profile still looks like one at first. The 64 bytes
    // overwritten are the tag count and the first five 12-byte entries.
    std::memset(damaged.data() + 128, 0xEE, 64);  // the tag table
    // In turn: sRGB itself, a profile with a broken tag table, bytes that are no profile at all,
    // and a sound profile for four inks on a three-channel picture.
    const Bytes profiles[] = {saved(cmsCreate_sRGBProfile()), damaged, Bytes(200, 7), cmyk_profile()};
    // The whole image is compared exactly, so even a conversion from sRGB to sRGB that rounds one
    // sample differently would fail.
    for (const Bytes& icc : profiles) EXPECT_EQ(decoded(with_jpeg_icc(plain, icc), ImageFormat::Jpeg), reference);
}

// A 16-bit grey PNG with a steep gamma keeps its darkest levels: every level computed exactly,
// not between the few points of a table lcms2 would sample the curve at.
TEST(InputColour, SixteenBitGreyWithASteepGammaKeepsItsDarkestLevels) {
    // The file's gamma is the exponent from light to sample, so light is the sample to the power
    // 0.4, a curve that rises very steeply next to black.
    const double file_gamma = 2.5;
    std::vector<std::uint16_t> levels;
    for (std::uint16_t v : {1, 2, 4, 16, 64, 256, 1024, 8192, 40000}) levels.push_back(v);
    const Bytes png = image_fixtures::encode_png(static_cast<std::uint32_t>(levels.size()), 1, 1, levels, true, {},
                                                 {.gamma = file_gamma});
    auto decoded = decode_image_bytes(png, ImageFormat::Png);
    ASSERT_TRUE(decoded) << decoded.error().full();
    // The layout is checked before the samples are read as 16-bit grey.
    ASSERT_EQ(decoded->image.layout, image::Layout::Grey16);
    const auto& got = decoded->image.as<std::uint16_t>();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // The sample to light by the file's gamma, light to sRGB's curve.
        const double light = std::pow(levels[i] / 65535.0, 1 / file_gamma);
        // Level 1 of 65535 is already light of about 0.0118, above the straight part of sRGB's
        // curve, and comes out near 28 of 255. A curve interpolated from black to its next table
        // point would miss that by far.
        const double srgb = light <= 0.0031308 ? light * 12.92 : 1.055 * std::pow(light, 1 / 2.4) - 0.055;
        // Dividing by 257 brings the 16-bit result to the 0 to 255 scale, so the tolerance is one
        // 8-bit level.
        EXPECT_NEAR(got[i] / 257.0, srgb * 255, 1) << "level " << levels[i];
    }
}

}  // namespace input_colour_test
}  // namespace vantrel_core::photo
