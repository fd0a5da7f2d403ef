// Decoding ordinary image files: formats by extension and content, orientations, layouts, and the
// four failures.
#include "core/photo/decode_image.hpp"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <map>
#include <string>

#include "fixtures/forged_photos.hpp"
#include "fixtures/jpeg_encoder.hpp"
#include "fixtures/raw_containers.hpp"
#include "image_fixtures.hpp"
#include "io/export/png.hpp"
#include "io/fixtures/sample.hpp"
#include "support/temp_folder.hpp"

namespace vantrel_core::photo {
namespace decode_image_test {

using namespace image_fixtures;
using test_support::TempFolder;

void write(const std::filesystem::path& path, const Bytes& bytes) {
    // The view covers the exact byte count, so zero bytes inside an image don't end it early.
    test_support::write_bytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The 3 × 2 test picture "abc/def": each letter a colour.
const std::map<char, std::array<std::uint8_t, 3>> colours{
    {'a', {250, 10, 10}}, {'b', {10, 250, 10}}, {'c', {10, 10, 250}},
    {'d', {250, 250, 10}}, {'e', {10, 250, 250}}, {'f', {250, 10, 250}},
};

// Rows of letters as the upright picture must show them, for orientations 1 to 8.
const char* const upright[9] = {nullptr, "abc/def", "cba/fed", "fed/cba", "def/abc", "ad/be/cf", "da/eb/fc", "fc/eb/da", "cf/be/ad"};

// The picture with every letter a block × block square, as RGB.
std::vector<std::uint8_t> picture_rgb(std::uint32_t block) {
    const char* rows[] = {"abc", "def"};
    std::vector<std::uint8_t> rgb;
    // Dividing by the block size finds the letter of a pixel: with blocks of 8, pixel (17, 9) is
    // in column 2 of row 1 and so an f. The result is 3 × block wide and 2 × block high.
    for (int y = 0; y < 2 * static_cast<int>(block); ++y)
        for (int x = 0; x < 3 * static_cast<int>(block); ++x)
            for (auto v : colours.at(rows[y / block][x / block])) rgb.push_back(v);
    return rgb;
}

// Adds a full alpha to each pixel, for the WebP encoder, which is given four samples a pixel here.
// The input length must be a multiple of three.
std::vector<std::uint8_t> with_alpha(const std::vector<std::uint8_t>& rgb) {
    std::vector<std::uint8_t> rgba;
    for (std::size_t i = 0; i < rgb.size(); i += 3) rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
    return rgba;
}

// The letters the decoded image shows at the centres of its blocks.
std::string letters(const image::Image& decoded, std::uint32_t block) {
    // One fixed layout lets the index below count four samples a pixel for any decoded format.
    const image::Image rgba = image::to_rgba8(decoded);
    const auto& s = rgba.as<std::uint8_t>();
    std::string text;
    // The grid comes from the decoded size and not from the stored 3 × 2, so a quarter turn gives
    // three rows of two letters, as in ad/be/cf.
    for (std::uint32_t by = 0; by < rgba.height / block; ++by) {
        if (by) text += '/';
        for (std::uint32_t bx = 0; bx < rgba.width / block; ++bx) {
            // Reads the pixel at the middle of the block, away from edges that JPEG may blur. For
            // a block of 8 in an image 24 wide, the second letter is at (4 × 24 + 8 + 4) × 4 =
            // 432.
            const std::size_t i = ((std::size_t{by} * block + block / 2) * rgba.width + bx * block + block / 2) * 4;
            char best = '?';
            // A letter is accepted if its three channel differences add up to less than 60. Any
            // two test colours are at least 240 apart, so no more than one can match, and a sample
            // near none of them stays a question mark.
            int best_distance = 3 * 20;
            for (const auto& [letter, c] : colours) {
                const int d = std::abs(s[i] - c[0]) + std::abs(s[i + 1] - c[1]) + std::abs(s[i + 2] - c[2]);
                if (d < best_distance) best = letter, best_distance = d;
            }
            text += best;
        }
    }
    return text;
}

TEST(DecodeImage, EveryOrientationOfEveryFormat) {
    TempFolder folder;
    // The eight values are the orientations EXIF and TIFF define; the files are overwritten on
    // each pass.
    for (std::uint16_t code = 1; code <= 8; ++code) {
        const Bytes exif = exif_with_orientation(code);
        // Lossless formats one pixel a letter; JPEG 8 × 8 pixels a letter.
        const auto rgb1 = picture_rgb(1);
        const auto rgb8 = picture_rgb(8);
        // The PNG helper takes 16-bit samples even for an 8-bit image, so the bytes are widened
        // without changing their values.
        std::vector<std::uint16_t> wide(rgb1.begin(), rgb1.end());
        write(folder / "a.png", encode_png(3, 2, 3, wide, false, exif));
        write(folder / "a.jpg", encode_jpeg(24, 16, 3, rgb8, exif));
        write(folder / "a.webp", encode_webp(3, 2, with_alpha(rgb1), exif));
        // The TIFF gets the orientation as a number of its own, while the other three formats
        // carry it in the EXIF block.
        write_tiff(folder / "a.tif", 3, 2, 3, 8, false, rgb1.data(), code);
        // Each file goes with the size of its letters in pixels, which letters() needs to find the
        // centres.
        const std::pair<const char*, std::uint32_t> files[] = {{"a.png", 1}, {"a.jpg", 8}, {"a.webp", 1}, {"a.tif", 1}};
        for (auto [name, block] : files) {
            auto decoded = decode_image(folder / name);
            ASSERT_TRUE(decoded) << name << ": " << decoded.error().full();
            EXPECT_EQ(letters(decoded->image, block), upright[code]) << name << " orientation " << code;
        }
    }
    // The BMP is written with no orientation, so it is checked once, as an upright picture.
    write(folder / "a.bmp", encode_bmp(3, 2, picture_rgb(1)));
    auto bmp = decode_image(folder / "a.bmp");
    ASSERT_TRUE(bmp) << bmp.error().full();
    EXPECT_EQ(letters(bmp->image, 1), upright[1]);
}

TEST(DecodeImage, LayoutsAndSamples) {
    TempFolder folder;
    // 16-bit grey and 16-bit RGBA PNG keep their samples.
    write(folder / "grey16.png", encode_png(2, 1, 1, {1, 65535}, true));
    auto grey16 = decode_image(folder / "grey16.png");
    ASSERT_TRUE(grey16) << grey16.error().full();
    EXPECT_EQ(grey16->image.layout, image::Layout::Grey16);
    // The value 1 would be lost on the way through 8 bits, so equality shows that the samples were
    // never narrowed.
    EXPECT_EQ(grey16->image.as<std::uint16_t>(), (std::vector<std::uint16_t>{1, 65535}));
    write(folder / "rgba16.png", encode_png(1, 1, 4, {1, 2, 3, 40000}, true));
    EXPECT_EQ(decode_image(folder / "rgba16.png")->image.as<std::uint16_t>(), (std::vector<std::uint16_t>{1, 2, 3, 40000}));
    // Grey with alpha has a layout of its own and isn't widened to RGBA.
    write(folder / "ga8.png", encode_png(1, 1, 2, {7, 9}, false));
    EXPECT_EQ(decode_image(folder / "ga8.png")->image.layout, image::Layout::GreyAlpha8);

    // The sample counts are 8 × 8 × 3 = 192 for colour and 8 × 8 = 64 for grey.
    write(folder / "rgb.jpg", encode_jpeg(8, 8, 3, std::vector<std::uint8_t>(192, 128)));
    EXPECT_EQ(decode_image(folder / "rgb.jpg")->image.layout, image::Layout::Rgb8);
    write(folder / "grey.jpg", encode_jpeg(8, 8, 1, std::vector<std::uint8_t>(64, 128)));
    EXPECT_EQ(decode_image(folder / "grey.jpg")->image.layout, image::Layout::Grey8);

    // Small values, both ends of the range and unequal channels make a swap of bytes or channels,
    // or a scaling, visible.
    const std::uint16_t rgb16[] = {100, 200, 300, 65535, 0, 1};
    write_tiff(folder / "rgb16.tif", 2, 1, 3, 16, false, rgb16);
    auto t16 = decode_image(folder / "rgb16.tif");
    ASSERT_TRUE(t16) << t16.error().full();
    EXPECT_EQ(t16->image.layout, image::Layout::Rgb16);
    EXPECT_EQ(t16->image.as<std::uint16_t>(), (std::vector<std::uint16_t>(std::begin(rgb16), std::end(rgb16))));

    // Values above 1 and below 0 are in the set on purpose: float samples must come through
    // without clamping.
    const float rgbf[] = {0.25f, 1.5f, -0.5f};
    write_tiff(folder / "rgbf.tif", 1, 1, 3, 32, true, rgbf);
    auto tf = decode_image(folder / "rgbf.tif");
    ASSERT_TRUE(tf) << tf.error().full();
    EXPECT_EQ(tf->image.layout, image::Layout::RgbF32);
    EXPECT_EQ(tf->image.as<float>(), (std::vector<float>{0.25f, 1.5f, -0.5f}));
    const float greyf[] = {0.5f, 0.75f};
    write_tiff(folder / "greyf.tif", 2, 1, 1, 32, true, greyf);
    // Grey float samples are repeated into three channels, so two stored samples give six.
    EXPECT_EQ(decode_image(folder / "greyf.tif")->image.as<float>(),
              (std::vector<float>{0.5f, 0.5f, 0.5f, 0.75f, 0.75f, 0.75f}));

    // The fourth sample is alpha; a value of 4 shows that the colours aren't multiplied by it.
    const std::uint8_t rgba8[] = {1, 2, 3, 4};
    write_tiff(folder / "rgba8.tif", 1, 1, 4, 8, false, rgba8);
    auto t8 = decode_image(folder / "rgba8.tif");
    ASSERT_TRUE(t8) << t8.error().full();
    EXPECT_EQ(t8->image.layout, image::Layout::Rgba8);
    EXPECT_EQ(t8->image.as<std::uint8_t>(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    // A palette image goes through libtiff's RGBA reader.
    {
        TIFF* tiff = TIFFOpen((folder / "palette.tif").c_str(), "w");
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 2);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 1);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
        // A TIFF colour map holds 16-bit values, with 256 entries a channel for 8-bit indices.
        // Index 1 becomes pure red and 2 pure green, and the full 65535 must come out as 255.
        std::vector<std::uint16_t> r(256, 0), g(256, 0), b(256, 0);
        r[1] = 65535, g[2] = 65535;
        TIFFSetField(tiff, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
        std::uint8_t row[] = {1, 2};
        TIFFWriteScanline(tiff, row, 0, 0);
        // Closing writes the image directory, so it has to happen before the file is decoded.
        TIFFClose(tiff);
    }
    auto palette = decode_image(folder / "palette.tif");
    ASSERT_TRUE(palette) << palette.error().full();
    EXPECT_EQ(palette->image.as<std::uint8_t>(), (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255}));

    // Alpha 6 is nearly transparent, so colours that had been multiplied by it and divided back
    // would hardly survive as 9, 8, 7.
    write(folder / "rgba.webp", encode_webp(1, 1, {9, 8, 7, 6}));
    auto webp = decode_image(folder / "rgba.webp");
    ASSERT_TRUE(webp) << webp.error().full();
    EXPECT_EQ(webp->image.as<std::uint8_t>(), (std::vector<std::uint8_t>{9, 8, 7, 6}));

    write(folder / "rgb.bmp", encode_bmp(2, 1, {1, 2, 3, 4, 5, 6}));
    auto bmp = decode_image(folder / "rgb.bmp");
    ASSERT_TRUE(bmp) << bmp.error().full();
    EXPECT_EQ(bmp->image.layout, image::Layout::Rgb8);
    // BMP stores blue first; getting 1 to 6 back in order shows that the channels are returned as
    // red, green, blue.
    EXPECT_EQ(bmp->image.as<std::uint8_t>(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
}

// Asking for RGBA changes no sample: a colour JPEG comes straight out as the RGBA the stored
// layout converts to (odd sizes, subsampled chroma, a turned photo); grey and CMYK keep their
// stored layout.
TEST(DecodeImage, RgbaIfCheapHoldsTheSameSamples) {
    constexpr std::uint32_t width = 37, height = 23;
    // Sized for four components, the largest case; the others use the front part of the same
    // buffer.
    std::vector<std::uint8_t> noise(std::size_t{width} * height * 4);
    // A repeatable pattern whose steps shift after every 97 samples, so neighbouring rows and
    // channels differ and a misplaced sample is noticed.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>((i * 131 + i / 97 * 29) % 253);
    // The cases keep a span into this block, so it has to live as long as they do.
    const auto exif = exif_with_orientation(6);
    struct Case {
        const char* name;
        std::uint32_t components;
        bool full_chroma;
        std::span<const std::uint8_t> exif;
        // The layout expected when RGBA is asked for; it is Rgba8 just for the colour cases, and
        // the stored layout for grey and CMYK.
        image::Layout direct;
    };
    // Neither 37 nor 23 is a multiple of 8 or 16, so the right and bottom blocks are partly
    // filled, which is where a separate route to RGBA could go wrong with halved chroma. The
    // turned case adds orientation 6.
    const Case cases[] = {
        {"colour 4:2:0", 3, false, {}, image::Layout::Rgba8},
        {"colour 4:4:4 turned", 3, true, exif, image::Layout::Rgba8},
        {"grey", 1, false, {}, image::Layout::Grey8},
        {"cmyk", 4, true, {}, image::Layout::Rgb8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes exactly width × height × components samples: 851 for grey, 2553 for colour, 3404
        // for CMYK.
        const auto samples = std::span(noise).first(std::size_t{width} * height * c.components);
        const auto file = codec_fixtures::encode_jpeg(samples, width, height, c.components,
                                                      {.quality = 90, .full_chroma = c.full_chroma, .exif = c.exif});
        auto stored = decode_image_bytes(file, ImageFormat::Jpeg);
        auto direct = decode_image_bytes(file, ImageFormat::Jpeg, SampleLayout::rgba_if_cheap);
        ASSERT_TRUE(stored && direct);
        EXPECT_EQ(direct->image.layout, c.direct);
        // For the turned case both sizes are 23 × 37, so the turn must be applied on either route.
        EXPECT_EQ(direct->image.width, stored->image.width);
        EXPECT_EQ(direct->image.height, stored->image.height);
        // Converting both sides makes the comparison hold for cases that kept their stored layout.
        // Comparing inside EXPECT_TRUE keeps a failure from printing thousands of samples.
        EXPECT_TRUE(image::to_rgba8(direct->image).samples == image::to_rgba8(stored->image).samples);
    }
}

TEST(DecodeImage, ContentWinsOverTheExtension) {
    TempFolder folder;
    // A valid PNG under a JPEG name, so decoding by extension would fail; the exact samples show
    // that the PNG reader was used.
    write(folder / "IMG_1.JPG", encode_png(1, 1, 3, {1, 2, 3}, false));
    auto png = decode_image(folder / "IMG_1.JPG");
    ASSERT_TRUE(png) << png.error().full();
    EXPECT_EQ(png->image.as<std::uint8_t>(), (std::vector<std::uint8_t>{1, 2, 3}));

    // Without an extension the content is all there is to go by.
    write(folder / "photo", encode_jpeg(8, 8, 1, std::vector<std::uint8_t>(64, 128)));
    EXPECT_TRUE(decode_image(folder / "photo"));
}

// A photo of a format decoded here whose header claims more pixels than any photo opened is too
// large, not of an unsupported format.
TEST(DecodeImage, APhotoOverTheSizeLimitIsTooLargeNotUnsupported) {
    Bytes tiff = forged_photos::laid_out({}, {Bytes(256, 9)});
    // The width alone is past the limit, while a height of 1 keeps the product at 2,000,000,000
    // pixels, which still fits in 32 unsigned bits, so the refusal doesn't depend on an overflow.
    forged_photos::set_tiff_field(tiff, TIFFTAG_IMAGEWIDTH, 2'000'000'000);
    forged_photos::set_tiff_field(tiff, TIFFTAG_IMAGELENGTH, 1);
    // Kept in step with the height of one row, so that the size is what gets reported.
    forged_photos::set_tiff_field(tiff, TIFFTAG_ROWSPERSTRIP, 1);
    struct Case {
        const char* name;
        Bytes file;
        ImageFormat format;
    };
    const Case cases[] = {
        {"PNG", forged_photos::png_of(2'000'000'000, 1, 8, 0, Bytes(64, 0)), ImageFormat::Png},
        {"TIFF", tiff, ImageFormat::Tiff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = decode_image_bytes(c.file, c.format);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().full(), "Could not decode image: the image is too large (2000000000 × 1 px)");
    }
}

TEST(DecodeImage, Failures) {
    TempFolder folder;
    struct Case {
        const char* name;
        Bytes content;
        const char* message;
    };
    Bytes truncated = encode_png(64, 64, 3, std::vector<std::uint16_t>(64 * 64 * 3, 77), false);
    // The last 40 bytes include the 12-byte end chunk and reach into what comes before it.
    truncated.resize(truncated.size() - 40);
    Bytes huge = encode_png(1, 1, 3, {1, 2, 3}, false);
    // IHDR width and height of 100000 each (the CRC is not what stops it).
    for (int i : {16, 20}) huge[i] = 0, huge[i + 1] = 0x01, huge[i + 2] = 0x86, huge[i + 3] = 0xA0;
    // These compare the short message, which is shared by many causes. A name ending in .png isn't
    // enough to count as a damaged PNG: empty and junk content is unsupported, while a file with
    // the PNG signature that then fails couldn't be decoded.
    const Case cases[] = {
        {"noext", {'h', 'e', 'l', 'l', 'o'}, "Unsupported image format"},
        {"empty.png", {}, "Unsupported image format"},
        {"junk.png", {'h', 'e', 'l', 'l', 'o'}, "Unsupported image format"},
        {"anim.gif", {'G', 'I', 'F', '8', '9', 'a'}, "Unsupported image format"},
        {"cut.png", truncated, "Could not decode image"},
        {"cut.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16}, "Could not decode image"},
        {"huge.png", huge, "Could not decode image"},
    };
    for (const auto& c : cases) {
        write(folder / c.name, c.content);
        auto result = decode_image(folder / c.name);
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error().message(), c.message) << c.name << ": " << result.error().full();
        // The short message leaves the cause out, so each failure must carry a source that
        // explains it.
        EXPECT_NE(result.error().source(), nullptr) << c.name;
    }
    // A file that can't be opened fails before its format is looked at, with the system's own
    // reason in the text.
    auto missing = decode_image(folder / "missing.png");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().full(), "Could not open file: No such file or directory (os error 2)");
}

// A file whose own signature names its format but whose header is damaged or cut short is a
// damaged photo, not one of a format no decoder takes; a kind the decoder lacks, or content that
// only the extension names, stays unsupported.
TEST(DecodeImage, ADamagedHeaderIsSaidAsDamageNotAsAnUnsupportedFormat) {
    TempFolder folder;
    const Bytes jpeg = encode_jpeg(16, 16, 3, std::vector<std::uint8_t>(16 * 16 * 3, 90));
    // A marker no JPEG has, right after the start of the image.
    Bytes unknown_marker = {0xFF, 0xD8, 0xFF, 0x12, 0x00, 0x04, 0x00, 0x00};
    // The odd segment is well formed: its length of 4 counts the two length bytes and two data
    // bytes, so the rest of the JPEG follows at the right place. The copy starts at byte 2 to
    // leave out the second start-of-image marker.
    unknown_marker.insert(unknown_marker.end(), jpeg.begin() + 2, jpeg.end());
    // The frame's header turned into that of a lossless JPEG, which libjpeg doesn't decode.
    Bytes lossless = jpeg;
    // Steps from segment to segment, starting after the two-byte start marker. The stored length
    // is high byte first and counts itself but not the marker, hence the 2 added: a length of 16
    // moves on by 18.
    for (std::size_t at = 2; at + 4 < lossless.size(); at += 2 + (std::size_t{lossless[at + 2]} << 8 | lossless[at + 3]))
        if (lossless[at + 1] == 0xC0) {
            // 0xC0 starts a baseline frame and 0xC3 a lossless one; the rest of the header stays
            // valid, so the kind of JPEG is the one thing to object to.
            lossless[at + 1] = 0xC3;
            break;
        }
    Bytes png = encode_png(4, 4, 3, std::vector<std::uint16_t>(4 * 4 * 3, 77), false);
    Bytes bad_crc = png;
    // Offset 29 is 8 bytes of signature, 4 of length, 4 of type and 13 of header data.
    bad_crc[29] ^= 0xFF;  // the IHDR chunk's CRC
    // Twenty bytes hold the signature and the start of the header chunk up to the width, so the
    // format is certain and the header isn't complete.
    const Bytes cut_png(png.begin(), png.begin() + 20);
    const Bytes webp = encode_webp(4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 200));
    // The 12-byte RIFF header and the first chunk's 8-byte header are there, followed by 4 bytes
    // of its data.
    const Bytes cut_webp(webp.begin(), webp.begin() + 24);
    Bytes bmp = encode_bmp(4, 4, std::vector<std::uint8_t>(4 * 4 * 3, 60));
    // The header size is stored at offset 14 with its low byte first, so the three bytes after it
    // are cleared too.
    bmp[14] = 5;  // an info header of 5 bytes
    bmp[15] = bmp[16] = bmp[17] = 0;
    const std::pair<const char*, Bytes> junk = {"junk.jpg", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'j', 'p', 'g'}};
    // Here the full text is compared, cause included. The entry called renamed has the bytes of
    // marker.jpg and no extension, so its signature alone must lead to the same answer. An empty
    // PNG has no signature and stays unsupported, unlike the one cut after 20 bytes.
    const struct {
        const char* name;
        Bytes content;
        const char* text;
    } cases[] = {
        {"marker.jpg", unknown_marker, "Could not decode image: the JPEG data is damaged"},
        {"header.jpg", Bytes(jpeg.begin(), jpeg.begin() + 40), "Could not decode image: the JPEG data is damaged"},
        {"renamed", unknown_marker, "Could not decode image: the JPEG data is damaged"},
        {"crc.png", bad_crc, "Could not decode image: the PNG header is damaged"},
        {"cut.png", cut_png, "Could not decode image: the file ends before its image"},
        {"cut.webp", cut_webp, "Could not decode image: the file ends before its image"},
        {"header.bmp", bmp, "Could not decode image: the BMP header is damaged"},
        {"lossless.jpg", lossless, "Unsupported image format: this kind of JPEG isn't supported"},
        {junk.first, junk.second, "Unsupported image format: the file is not a JPEG"},
        {"empty.png", {}, "Unsupported image format: the file ends before its image"},
    };
    for (const auto& c : cases) {
        write(folder / c.name, c.content);
        auto result = decode_image(folder / c.name);
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error().full(), c.text) << c.name;
    }
}

// Headers claiming 20000 × 20000 px (within the pixel limit) over a few bytes of data: refused
// before the image is allocated, not after a gigabyte of it.
TEST(DecodeImage, HeadersClaimingMoreThanTheirDataAreRefused) {
    TempFolder folder;
    Bytes png = encode_png(1, 1, 3, {1, 2, 3}, false);
    // Width and height lie at offsets 16 and 20, high byte first: 0x4E20 is 20000.
    for (int i : {16, 20}) png[i] = 0, png[i + 1] = 0, png[i + 2] = 0x4E, png[i + 3] = 0x20;
    // The IHDR chunk's CRC over its type and data, so that only the size is wrong.
    std::uint32_t crc = 0xFFFFFFFF;
    // Bytes 12 to 28 are the chunk's type and its 13 data bytes; the length before them isn't part
    // of the CRC.
    for (std::size_t i = 12; i < 29; ++i) {
        crc ^= png[i];
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    // The CRC starts with all bits set and is inverted at the end, as PNG requires; without this
    // the header would be refused as damaged and the size check not reached.
    crc ^= 0xFFFFFFFF;
    // PNG stores the CRC with its high byte first, at offsets 29 to 32.
    for (int k = 0; k < 4; ++k) png[29 + k] = std::uint8_t(crc >> (24 - 8 * k));
    Bytes jpeg = encode_jpeg(16, 16, 3, std::vector<std::uint8_t>(16 * 16 * 3, 90));
    for (std::size_t at = 2; at + 9 < jpeg.size();) {
        if (jpeg[at + 1] == 0xC0) {
            // In a frame header the marker, the length and the precision take 5 bytes, then come
            // height and width of two bytes each, so one pair of assignments sets the high bytes
            // and the other the low ones.
            jpeg[at + 5] = jpeg[at + 7] = 0x4E, jpeg[at + 6] = jpeg[at + 8] = 0x20;
            break;
        }
        // Moves past the marker's two bytes and the segment's length, which counts itself.
        at += 2 + (std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
    }
    const std::pair<const char*, Bytes> cases[] = {{"tall.png", png}, {"tall.jpg", jpeg}};
    // Entry for entry the texts belong to the cases above, so a new case needs its text at the
    // same position.
    const char* texts[] = {"Could not decode image: a PNG of 20000 × 20000 px needs more data than the file holds",
                           "Could not decode image: a frame of 20000 × 20000 px needs more data than the file holds"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        write(folder / cases[i].first, cases[i].second);
        auto result = decode_image(folder / cases[i].first);
        ASSERT_FALSE(result) << cases[i].first;
        EXPECT_EQ(result.error().full(), texts[i]);
    }
}

// A JPEG cut off after its header decodes with what it holds and says it is incomplete; the
// whole file is not.
TEST(DecodeImage, ACutOffJpegIsDecodedAndSaysSo) {
    TempFolder folder;
    std::vector<std::uint8_t> samples(256 * 256 * 3);
    // The changing samples give the compressed data some bulk, so that half the file reaches past
    // the header and ends inside the image data.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i * 7);
    const Bytes whole = encode_jpeg(256, 256, 3, samples);
    Bytes cut = whole;
    cut.resize(whole.size() / 2);
    write(folder / "whole.jpg", whole);
    write(folder / "cut.jpg", cut);
    auto complete = decode_image(folder / "whole.jpg");
    ASSERT_TRUE(complete) << complete.error().full();
    EXPECT_FALSE(complete->incomplete);
    auto partial = decode_image(folder / "cut.jpg");
    ASSERT_TRUE(partial) << partial.error().full();
    EXPECT_TRUE(partial->incomplete);
    // The size comes from the header, so a cut file still gives an image of the full size.
    EXPECT_EQ(partial->image.width, 256u);
    EXPECT_EQ(partial->image.height, 256u);
}

// An export as wide as a fax page (PNG allows 2^31 - 1 pixels a side) opens again.
TEST(DecodeImage, APngWiderThanAMillionPixelsOpens) {
    // This is 1,048,575 pixels, over a million as the test's name says. Two rows keep the buffer
    // to about 8 MB.
    constexpr std::uint32_t width = (1u << 20) - 1;
    std::vector<std::uint8_t> rgba(std::size_t{width} * 2 * 4, 40);
    // Marks the red sample of the very last pixel, so that a second row cut short or shifted would
    // be noticed.
    rgba[(std::size_t{width} * 2 - 1) * 4] = 220;
    auto png = vantrel_io::export_::encode_png(image::Image::rgba8(width, 2, std::move(rgba)), 8, {});
    ASSERT_TRUE(png) << png.error().message();
    auto decoded = decode_image_bytes(*png, ImageFormat::Png);
    ASSERT_TRUE(decoded) << decoded.error().full();
    EXPECT_FALSE(decoded->incomplete);
    ASSERT_EQ(decoded->image.width, width);
    const auto& samples = decoded->image.as<std::uint8_t>();
    // The decoded layout may have three or four channels, so the position of the last pixel is
    // worked out from it instead of assumed.
    const std::size_t channels = image::channels(decoded->image.layout);
    EXPECT_EQ(samples[(std::size_t{width} * 2 - 1) * channels], 220);
    EXPECT_EQ(samples[0], 40);
}

// A camera's thumbnail or sensor mosaic is never decoded as the photo, whatever the file's name.
TEST(DecodeImage, CameraTiffsAreRefusedByType) {
    TempFolder folder;
    const auto samples = fixtures::bayer_samples(32, 24, 100, 200, 200, 300);
    // The first file has a thumbnail ahead of the mosaic, which a reader content with the first
    // image would return as the photo. The last has no extension, so its content has to give it
    // away.
    const std::pair<const char*, Bytes> cases[] = {
        {"thumbnail.tif", fixtures::build_cfa_tiff({.samples = samples, .thumbnail_first = true})},
        {"mosaic.TIFF", fixtures::build_cfa_tiff({.samples = samples})},
        {"thumbnail", fixtures::build_erf({.samples = fixtures::bayer_samples(60, 40, 1, 2, 3, 4)})},
    };
    // The type in the message is the file's extension in capitals, hence TIF and TIFF for the
    // first two; without an extension the text falls back to a general wording.
    const char* texts[] = {"TIF RAW files are not supported", "TIFF RAW files are not supported",
                           "TIFF-based RAW files are not supported"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        write(folder / cases[i].first, cases[i].second);
        auto result = decode_image(folder / cases[i].first);
        ASSERT_FALSE(result) << cases[i].first;
        EXPECT_EQ(result.error().full(), texts[i]) << cases[i].first;
    }
}

TEST(DecodeImage, ExifShootingValuesAndDamagedExif) {
    TempFolder folder;
    write(folder / "shot.jpg", encode_jpeg(16, 8, 3, std::vector<std::uint8_t>(16 * 8 * 3, 90), fixtures::sample_tiff()));
    auto shot = decode_image(folder / "shot.jpg");
    ASSERT_TRUE(shot) << shot.error().full();
    // The sample block says orientation 6: the stored 16 × 8 becomes 8 × 16.
    EXPECT_EQ(shot->image.width, 8u);
    EXPECT_EQ(shot->image.height, 16u);
    // Shooting values arrive along with the pixels, read from the same EXIF block that turned the
    // picture.
    EXPECT_EQ(shot->exposure.iso, 400u);
    EXPECT_TRUE(shot->exposure.f_number);

    // The block starts as a valid little-endian TIFF header, but its directory offset is
    // 0x7FFFFFFF, far past its 8 bytes.
    write(folder / "damaged.jpg", encode_jpeg(16, 8, 3, std::vector<std::uint8_t>(16 * 8 * 3, 90), {'I', 'I', 42, 0, 0xFF, 0xFF, 0xFF, 0x7F}));
    auto damaged = decode_image(folder / "damaged.jpg");
    ASSERT_TRUE(damaged) << damaged.error().full();
    // Damaged EXIF doesn't cost the photo: it decodes unturned at its stored width, and the
    // shooting values are simply empty.
    EXPECT_EQ(damaged->image.width, 16u);
    EXPECT_EQ(damaged->exposure, vantrel_io::metadata::ExposureSummary{});
}

}  // namespace decode_image_test
}  // namespace vantrel_core::photo
