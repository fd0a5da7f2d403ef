// Writes the seed files of the decoder fuzz corpus into the folder given: one small image of each
// format and layout, some with an Exif orientation, one of each TIFF coding and kind the
// decoders treat apart, and files with bytes where each format lets them hide (JPEG segments
// between and after scans, PNG ancillary and unknown chunks, WebP unknown and alpha chunks, a BMP's
// gap before its pixels) under frames their data can't fill, beside flat arithmetic JPEGs that
// really hold large frames; old-style JPEG TIFFs, a JPEG of too many scans and a PNG whose data
// goes on past its rows.
#include <tiffio.h>
#include <webp/encode.h>
#include <zlib.h>

#include <filesystem>
#include <tuple>
#include <string>

#include "fixtures/forged_photos.hpp"
#include "fixtures/jpeg_encoder.hpp"
#include "fixtures/old_jpeg_tiff.hpp"
#include "image_fixtures.hpp"
#include "support/forged_jpeg.hpp"
#include "support/temp_folder.hpp"

int main(int argc, char** argv) {
    using namespace image_fixtures;
    if (argc != 2) return 2;
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    auto put = [&](const char* name, const Bytes& bytes) {
        test_support::write_bytes(out / name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    };
    const std::vector<std::uint8_t> rgb{250, 10, 10, 10, 250, 10, 10, 10, 250, 250, 250, 10, 10, 250, 250, 250, 10, 250};
    put("rgb.png", encode_png(3, 2, 3, std::vector<std::uint16_t>(rgb.begin(), rgb.end()), false, exif_with_orientation(6)));
    put("grey16.png", encode_png(2, 1, 1, {1, 65535}, true));
    put("rgb.jpg", encode_jpeg(3, 2, 3, rgb, exif_with_orientation(8)));
    put("rgba.webp", encode_webp(2, 1, {1, 2, 3, 4, 5, 6, 7, 8}, exif_with_orientation(3)));
    put("rgb.bmp", encode_bmp(3, 2, rgb));
    const std::uint16_t rgb16[] = {100, 200, 300, 65535, 0, 1};
    write_tiff(out / "rgb16.tif", 2, 1, 3, 16, false, rgb16, 5);
    const float rgbf[] = {0.25f, 1.5f, -0.5f};
    write_tiff(out / "rgbf.tif", 1, 1, 3, 32, true, rgbf);
    write_tiff(out / "rgb8.tif", 3, 2, 3, 8, false, rgb.data());

    PngColour colour;
    colour.gamma = 0.4;
    colour.chromaticities = std::array<double, 8>{0.3127, 0.329, 0.64, 0.33, 0.3, 0.6, 0.15, 0.06};
    put("gamma.png", encode_png(3, 2, 3, std::vector<std::uint16_t>(rgb.begin(), rgb.end()), false, {}, colour));
    const std::vector<std::uint8_t> block(16 * 16 * 3, 90);
    codec_fixtures::JpegOptions arithmetic;
    arithmetic.arithmetic = true;
    put("arithmetic.jpg", codec_fixtures::encode_jpeg(block, 16, 16, 3, arithmetic));
    codec_fixtures::JpegOptions progressive;
    progressive.progressive = true;
    put("progressive.jpg", codec_fixtures::encode_jpeg(block, 16, 16, 3, progressive));
    Bytes rle8 = forged_photos::bmp_header(4, 2, 8, 1, 4);
    for (const std::uint8_t v : {4, 1, 0, 0, 4, 2, 0, 1}) rle8.push_back(v);
    put("rle8.bmp", rle8);
    Bytes rle4 = forged_photos::bmp_header(4, 2, 4, 2, 4);
    for (const std::uint8_t v : {4, 0x12, 0, 0, 4, 0x30, 0, 1}) rle4.push_back(v);
    put("rle4.bmp", rle4);
    // 32-bit with its channel masks after the info header.
    Bytes masked = forged_photos::bmp_header(2, 2, 32, 3, 0);
    masked[10] = 54 + 12;
    for (const std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0x11223344u, 0x55667788u, 0x99AABBCCu, 0xDDEEFF00u})
        for (int k = 0; k < 4; ++k) masked.push_back(std::uint8_t(mask >> (8 * k)));
    put("bitfields.bmp", masked);
    // A PNG inside a BMP.
    Bytes wrapped = forged_photos::bmp_header(3, 2, 0, 5, 0);
    const Bytes inner = encode_png(3, 2, 3, std::vector<std::uint16_t>(rgb.begin(), rgb.end()), false);
    wrapped.insert(wrapped.end(), inner.begin(), inner.end());
    put("png_in.bmp", wrapped);
    Bytes rgba_block(8 * 8 * 4);
    for (std::size_t i = 0; i < rgba_block.size(); ++i) rgba_block[i] = std::uint8_t(i * 37 % 251);
    std::uint8_t* lossy = nullptr;
    const std::size_t lossy_size = WebPEncodeRGBA(rgba_block.data(), 8, 8, 8 * 4, 60, &lossy);
    put("lossy_alpha.webp", Bytes(lossy, lossy + lossy_size));
    WebPFree(lossy);

    namespace fp = forged_photos;
    const std::filesystem::path scratch = out / "scratch.tif";
    put("fax_g4.tif", fp::fax_page(scratch, 352, 24, COMPRESSION_CCITTFAX4));
    put("fax_g3.tif", fp::fax_page(scratch, 352, 24, COMPRESSION_CCITTFAX3));
    put("palette.tif", fp::two_strips(scratch, {16, 16, PHOTOMETRIC_PALETTE, 1, 8, COMPRESSION_PACKBITS}));
    put("ycbcr.tif", fp::two_strips(scratch, {16, 16, PHOTOMETRIC_YCBCR, 3, 8, COMPRESSION_NONE}));
    put("bilevel.tif", fp::two_strips(scratch, {16, 16, PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_NONE}));
    put("rgb16_lzw.tif", fp::two_strips(scratch, {16, 16, PHOTOMETRIC_RGB, 3, 16, COMPRESSION_LZW}));
    put("grey_deflate_tiled.tif", fp::written_tiff(scratch, [](TIFF* tiff) {
            TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 32);
            TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 16);
            TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
            TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
            TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
            TIFFSetField(tiff, TIFFTAG_TILEWIDTH, 16);
            TIFFSetField(tiff, TIFFTAG_TILELENGTH, 16);
            Bytes tile(16 * 16, 40);
            TIFFWriteTile(tiff, tile.data(), 0, 0, 0, 0);
            TIFFWriteTile(tiff, tile.data(), 16, 0, 0, 0);
        }));
    put("jpeg_ycbcr.tif", fp::written_tiff(scratch, [&](TIFF* tiff) {
            TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 16);
            TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 16);
            TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
            TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
            TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
            TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
            TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
            Bytes pixels(block.begin(), block.end());
            TIFFWriteEncodedStrip(tiff, 0, pixels.data(), static_cast<tmsize_t>(pixels.size()));
        }));
    // Every compression libtiff decodes here, laid out with the data last: a small flat picture
    // where libtiff codes it, 2 KB of noise where it doesn't; strips sharing one byte; a strip
    // that breaks off at the file's end.
    struct Coding {
        const char* name;
        std::uint16_t compression, photometric, spp, bits;
        bool encodes;
    };
    const Coding codings[] = {
        {"lzw", COMPRESSION_LZW, PHOTOMETRIC_MINISBLACK, 1, 8, true},       {"packbits", COMPRESSION_PACKBITS, PHOTOMETRIC_MINISBLACK, 1, 8, true},
        {"deflate", COMPRESSION_DEFLATE, PHOTOMETRIC_RGB, 3, 8, true},       {"jpeg", COMPRESSION_JPEG, PHOTOMETRIC_MINISBLACK, 1, 8, true},
        {"ojpeg", COMPRESSION_OJPEG, PHOTOMETRIC_MINISBLACK, 1, 8, false},   {"thunderscan", COMPRESSION_THUNDERSCAN, PHOTOMETRIC_MINISBLACK, 1, 4, false},
        {"next", COMPRESSION_NEXT, PHOTOMETRIC_MINISBLACK, 1, 2, false},     {"ccitt_rle", COMPRESSION_CCITTRLE, PHOTOMETRIC_MINISWHITE, 1, 1, false},
        {"ccitt_rlew", COMPRESSION_CCITTRLEW, PHOTOMETRIC_MINISWHITE, 1, 1, false}, {"g3", COMPRESSION_CCITTFAX3, PHOTOMETRIC_MINISWHITE, 1, 1, true},
        {"g4", COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISWHITE, 1, 1, true},   {"jbig", COMPRESSION_JBIG, PHOTOMETRIC_MINISWHITE, 1, 1, true},
        {"pixarlog", COMPRESSION_PIXARLOG, PHOTOMETRIC_RGB, 3, 8, true},     {"sgilog", COMPRESSION_SGILOG, PHOTOMETRIC_LOGLUV, 3, 16, false},
        {"sgilog24", COMPRESSION_SGILOG24, PHOTOMETRIC_LOGLUV, 3, 8, false}, {"lzma", COMPRESSION_LZMA, PHOTOMETRIC_MINISBLACK, 1, 8, true},
        {"zstd", COMPRESSION_ZSTD, PHOTOMETRIC_MINISBLACK, 1, 8, true},      {"webp", COMPRESSION_WEBP, PHOTOMETRIC_RGB, 3, 8, true},
        {"lerc", COMPRESSION_LERC, PHOTOMETRIC_MINISBLACK, 1, 8, true},
    };
    for (const Coding& c : codings) {
        fp::Layout l{64, 64, c.photometric, c.spp, c.bits, c.compression};
        const std::size_t row = (64 * std::size_t{c.spp} * c.bits + 7) / 8;
        Bytes samples(row * 64);
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::uint8_t(i / row < 32 ? 0x20 : i % 7 * 30);
        const auto striles = c.encodes ? fp::coded_striles(scratch, l, samples) : std::vector<Bytes>{fp::noise(2048, c.compression)};
        put((std::string("coding_") + c.name + ".tif").c_str(), fp::laid_out(l, striles));
    }
    {
        fp::Layout page{256, 256, PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_CCITTFAX4};
        page.rows_per_strip = 8;
        Bytes shared = fp::laid_out(page, std::vector<Bytes>(32, Bytes{0xFF}));
        const std::uint32_t first = fp::tiff_field(shared, TIFFTAG_STRIPOFFSETS, 0);
        for (std::uint32_t s = 1; s < 32; ++s) fp::set_tiff_field(shared, TIFFTAG_STRIPOFFSETS, first, s);
        put("g4_strips_sharing_one_byte.tif", shared);
        fp::Layout one{352, 64, PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_CCITTFAX3};
        const Bytes g3 = fp::fax_page(scratch, 352, 64, COMPRESSION_CCITTFAX3);
        Bytes rows(44 * 64);
        {
            TIFF* t = TIFFOpen(scratch.c_str(), "r");
            TIFFReadEncodedStrip(t, 0, rows.data(), static_cast<tmsize_t>(rows.size()));
            TIFFClose(t);
        }
        Bytes broken = fp::laid_out(one, fp::coded_striles(scratch, one, rows));
        broken.resize(broken.size() - 3);
        put("g3_one_strip_last_row_short.tif", broken);
        fp::Layout tiled{256, 256, PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_CCITTFAX4};
        tiled.tile = 128;
        put("g4_tiles_of_noise.tif", fp::laid_out(tiled, std::vector<Bytes>(4, fp::noise(256, 5))));
        // Strips past the image's one, beside it.
        fp::Layout lzw{64, 64, PHOTOMETRIC_MINISBLACK, 1, 8, COMPRESSION_LZW};
        std::vector<Bytes> strips = fp::coded_striles(scratch, lzw, Bytes(64 * 64, 0x40));
        for (int i = 0; i < 4; ++i) strips.push_back(fp::noise(128, 20 + i));
        put("lzw_strips_past_the_image.tif", fp::laid_out(lzw, strips));
    }
    std::filesystem::remove(scratch);

    // Bytes that hide, under frames of 1200 × 1200 px or more that the padding would fill if it
    // counted as image data.
    using test_support::JpegPlace;
    const Bytes small_noise = fp::noise(16 * 16 * 3, 21);
    const auto noise_jpeg = [&](codec_fixtures::JpegOptions options) { return codec_fixtures::encode_jpeg(small_noise, 16, 16, 3, options); };
    put("baseline_com_after_scan.jpg",
        test_support::padded_jpeg(test_support::forged_jpeg_frame(noise_jpeg({}), 1200, 1200), JpegPlace::after_scans, 0xFE, 10 << 10));
    put("progressive_app2_between_scans.jpg",
        test_support::padded_jpeg(test_support::forged_jpeg_frame(noise_jpeg({.progressive = true}), 1200, 1200),
                                  JpegPlace::between_scans, 0xE2, 5 << 10));
    put("arithmetic_com_after_scan.jpg",
        test_support::padded_jpeg(test_support::forged_jpeg_frame(noise_jpeg({.arithmetic = true}), 2000, 3000), JpegPlace::after_scans, 0xFE,
                                  4 << 10));
    put("progressive_arithmetic_com_between_scans.jpg",
        test_support::padded_jpeg(test_support::forged_jpeg_frame(noise_jpeg({.progressive = true, .arithmetic = true}), 2000, 2000),
                                  JpegPlace::between_scans, 0xFE, 1 << 10));
    // Progressive arithmetic noise whose data the old ratio of 64 blocks a bit let through.
    put("progressive_arithmetic_noise_as_6000x4000.jpg",
        test_support::forged_jpeg_frame(codec_fixtures::encode_jpeg(fp::noise(64 * 64 * 3, 8), 64, 64, 3, {.progressive = true, .arithmetic = true}),
                                        4000, 6000));
    // Frames past the 39 MP the fuzz targets once left undecoded: the data bounds refuse them as
    // cheaply as smaller ones.
    put("baseline_noise_as_20000x16000.jpg", test_support::forged_jpeg_frame(noise_jpeg({}), 16000, 20000));
    put("progressive_noise_as_20000x16000.jpg", test_support::forged_jpeg_frame(noise_jpeg({.progressive = true}), 16000, 20000));
    put("arithmetic_noise_as_20000x16000.jpg", test_support::forged_jpeg_frame(noise_jpeg({.arithmetic = true}), 16000, 20000));
    // Valid: a comment after the scan, flat frames of a few hundred bytes.
    put("arithmetic_valid_com_after_scan.jpg", test_support::padded_jpeg(noise_jpeg({.arithmetic = true}), JpegPlace::after_scans, 0xFE, 16));
    const auto flat = [&](std::uint32_t w, std::uint32_t h, bool progressive) {
        Bytes samples(std::size_t{w} * h * 3);
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::uint8_t(60 + 70 * (i % 3));
        return codec_fixtures::encode_jpeg(samples, w, h, 3, {.progressive = progressive, .arithmetic = true});
    };
    put("arithmetic_flat_1183.jpg", flat(1183, 1183, false));
    put("arithmetic_flat_6000x4000.jpg", flat(6000, 4000, false));
    put("arithmetic_progressive_flat_3000x2000.jpg", flat(3000, 2000, true));
    // A flat frame whose scan is followed by a marker libjpeg can't read.
    Bytes unknown_marker = flat(4000, 3000, false);
    unknown_marker.insert(unknown_marker.end() - 2, {0xFF, 0x49});
    put("arithmetic_flat_unknown_marker_after_scan.jpg", unknown_marker);
    // Valid and flat at 10000 × 10000, whose decode alone passes the fuzzers' memory tripwire:
    // they skip it.
    put("arithmetic_flat_10000x10000.jpg", flat(10000, 10000, false));

    // PNG of 16 × 16 px under an IHDR of 2000 × 2000 (11.6 KB of Deflate could fill it), with 16 KB in
    // a text chunk before its image data and in an unknown chunk after it.
    const auto be32 = [](Bytes& b, std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) b[at + k] = std::uint8_t(v >> (24 - 8 * k));
    };
    const auto chunk = [&](const char* type, std::size_t bytes) {
        Bytes c(8 + bytes + 4, 0);
        be32(c, 0, std::uint32_t(bytes));
        std::copy_n(type, 4, c.begin() + 4);
        be32(c, c.size() - 4, std::uint32_t(crc32(0, c.data() + 4, static_cast<uInt>(bytes + 4))));
        return c;
    };
    Bytes png_claim = encode_png(16, 16, 3, std::vector<std::uint16_t>(16 * 16 * 3, 90), false);
    be32(png_claim, 16, 2000), be32(png_claim, 20, 2000);
    be32(png_claim, 29, std::uint32_t(crc32(0, png_claim.data() + 12, 17)));
    Bytes text_before = png_claim;
    const Bytes text = chunk("tEXt", 16 << 10);
    text_before.insert(text_before.begin() + 33, text.begin(), text.end());
    put("png_text_before_idat.png", text_before);
    Bytes unknown_after = png_claim;
    const Bytes private_chunk = chunk("vpAg", 16 << 10);
    unknown_after.insert(unknown_after.end() - 12, private_chunk.begin(), private_chunk.end());
    put("png_unknown_after_idat.png", unknown_after);

    // Lossy WebP with alpha under a canvas of 1500 × 1500 (2.2 KB of VP8 could fill it), 4 KB more in
    // its alpha chunk, and 4 KB in an unknown chunk.
    {
        std::uint8_t* encoded = nullptr;
        const std::size_t size = WebPEncodeRGBA(rgba_block.data(), 8, 8, 8 * 4, 60, &encoded);
        Bytes webp(encoded, encoded + size);
        WebPFree(encoded);
        const auto le32 = [&](std::size_t at) {
            return webp[at] | std::uint32_t{webp[at + 1]} << 8 | std::uint32_t{webp[at + 2]} << 16 | std::uint32_t{webp[at + 3]} << 24;
        };
        const auto put_le = [&](Bytes& b, std::size_t at, std::uint32_t v, int n) {
            for (int k = 0; k < n; ++k) b[at + k] = std::uint8_t(v >> (8 * k));
        };
        std::size_t alph = 0, vp8 = 0;
        for (std::size_t at = 12; at + 8 <= webp.size(); at += 8 + (le32(at + 4) + 1) / 2 * 2) {
            if (std::equal(webp.begin() + std::ptrdiff_t(at), webp.begin() + std::ptrdiff_t(at) + 4, "ALPH")) alph = at;
            if (std::equal(webp.begin() + std::ptrdiff_t(at), webp.begin() + std::ptrdiff_t(at) + 4, "VP8 ")) vp8 = at;
        }
        if (alph && vp8) {
            put_le(webp, 24, 1499, 3), put_le(webp, 27, 1499, 3);
            put_le(webp, vp8 + 8 + 6, 1500, 2), put_le(webp, vp8 + 8 + 8, 1500, 2);
            Bytes alpha = webp;
            const std::uint32_t held = (le32(alph + 4) + 1) / 2 * 2;
            alpha.insert(alpha.begin() + std::ptrdiff_t(alph + 8 + held), 4096, 0);
            put_le(alpha, alph + 4, held + 4096, 4);
            put_le(alpha, 4, std::uint32_t(alpha.size() - 8), 4);
            put("lossy_alpha_chunk_padded.webp", alpha);
            Bytes unknown = webp;
            Bytes junk = {'v', 'p', 'A', 'd', 0, 0x10, 0, 0};
            junk.resize(8 + 4096, 0);
            unknown.insert(unknown.begin() + std::ptrdiff_t(alph), junk.begin(), junk.end());
            put_le(unknown, 4, std::uint32_t(unknown.size() - 8), 4);
            put("lossy_unknown_chunk.webp", unknown);
        }
    }

    // A 24-bit BMP of 1200 × 1200 px whose pixels start after an 8 KB gap, and an RLE8 one.
    for (const auto& [name, bits, compression] : {std::tuple{"gap_rgb.bmp", 24, 0}, std::tuple{"gap_rle8.bmp", 8, 1}}) {
        Bytes bmp = fp::bmp_header(1200, 1200, std::uint16_t(bits), std::uint32_t(compression), bits == 8 ? 16 : 0);
        bmp.resize(bmp.size() + (8 << 10), 0x11);
        const std::uint32_t offset = std::uint32_t(bmp.size());
        for (int k = 0; k < 4; ++k) bmp[10 + k] = std::uint8_t(offset >> (8 * k));
        for (const std::uint8_t v : {255, 1, 255, 2, 0, 0, 0, 1}) bmp.push_back(v);
        put(name, bmp);
    }
    // Old-style JPEG TIFFs of both layouts, a progressive JPEG of one scan more than the decoders
    // take, a PNG whose image data goes on past its rows.
    const auto old_jpeg = old_jpeg_tiff::samples(48, 32);
    put("old_jpeg_interchange.tif", old_jpeg.at(0).tiff);
    put("old_jpeg_strips.tif", old_jpeg.at(2).tiff);
    put("progressive_of_101_scans.jpg",
        test_support::repeated_last_scan(codec_fixtures::encode_jpeg(Bytes(16 * 16, 128), 16, 16, 1, progressive), 101));
    put("png_going_on_after_its_rows.png", forged_photos::png_going_on_after_its_rows(1 << 16, false, true));
    // Each seed cut short as well: damaged files take the decoders' failure paths.
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        if (entry.path().filename().string().starts_with("cut_")) continue;
        const std::string bytes = test_support::read_bytes(entry.path());
        test_support::write_bytes(out / ("cut_" + entry.path().filename().string()), std::string_view(bytes).substr(0, bytes.size() * 2 / 3));
    }
    return 0;
}
