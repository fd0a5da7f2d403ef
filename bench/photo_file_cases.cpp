/*
 * Builds image files in memory, many by encoding a small or plain picture and then overwriting
 * sizes, offsets or lengths so that what the file claims and what it holds no longer agree. The
 * public functions return lists of named cases: files alone, files with the byte count of their
 * decoded form, measured coding ratios beside their limits, or pairs of files that should decode
 * to the same colours. They share no state but the scratch directory, where TIFFs are written
 * under fixed names and overwritten by later cases, so calls on one directory must not run at the
 * same time. The cases of hiding are also part of what unfillable returns.
 */
#include "photo_file_cases.hpp"

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>

#include <zlib.h>

#include <fmt/format.h>

#include "records/image/data_bounds.hpp"
#include "fixtures/forged_photos.hpp"
#include "fixtures/jpeg_encoder.hpp"
#include "fixtures/old_jpeg_tiff.hpp"
#include "io/preview/jpeg_data.hpp"
#include "support/forged_jpeg.hpp"

namespace photo_file_cases {
namespace {

namespace fs = std::filesystem;

using forged_photos::bmp_header;
using forged_photos::noise;
using forged_photos::fax_page;
using forged_photos::set_tiff_field;
using forged_photos::written_tiff;

// libpng calls this for each piece of output. The io pointer is the vector handed to
// png_set_write_fn, which must outlive the write struct.
void png_append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// 8-bit (or 16-bit) grey or RGB(A) rows given by `pixel`.
Bytes png(std::uint32_t w, std::uint32_t h, int channels, int bits, const std::function<std::uint16_t(std::uint32_t, std::uint32_t, int)>& sample,
          double gamma = 0) {
    Bytes out;
    // No error handlers are given and no setjmp is set up, so a libpng error ends the process.
    // Callers have to pass sizes and depths that PNG allows.
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(p);
    png_set_write_fn(p, &out, png_append, nullptr);
    // Any count other than 1 or 3 is written as RGBA, so channels must be 1, 3 or 4: with 2,
    // libpng would read four samples a pixel from a row that holds two.
    const int type = channels == 1 ? PNG_COLOR_TYPE_GRAY : channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA;
    png_set_IHDR(p, info, w, h, bits, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The value is the exponent stored in the gAMA chunk, as in sample = light ^ gamma. Zero
    // leaves the chunk out.
    if (gamma > 0) png_set_gAMA(p, info, gamma);
    png_write_info(p, info);
    // bits / 8 is the bytes per sample, which works for 8 and 16 and would give an empty row for
    // the smaller depths.
    Bytes row(std::size_t{w} * channels * (bits / 8));
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                const std::uint16_t v = sample(x, y, c);
                if (bits == 16) {
                    // PNG stores 16-bit samples high byte first, whatever the machine's order:
                    // 0x1234 goes in as 0x12, 0x34. For x = 2, c = 1 in RGB the pair starts at (2
                    // * 3 + 1) * 2 = 14.
                    row[(std::size_t{x} * channels + c) * 2] = std::uint8_t(v >> 8);
                    row[(std::size_t{x} * channels + c) * 2 + 1] = std::uint8_t(v);
                } else {
                    // Keeps the low byte, so a sample above 255 would wrap.
                    row[std::size_t{x} * channels + c] = std::uint8_t(v);
                }
            }
        png_write_row(p, row.data());
    }
    png_write_end(p, nullptr);
    png_destroy_write_struct(&p, &info);
    return out;
}

// rgba must hold w * h * 4 bytes, as the stride is w * 4 with no padding. libwebp allocates the
// result, so it is copied out and given back with WebPFree. On failure the size is 0 and the
// pointer null, which returns an empty vector.
Bytes lossless_webp(std::uint32_t w, std::uint32_t h, const Bytes& rgba) {
    std::uint8_t* encoded = nullptr;
    const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), static_cast<int>(w), static_cast<int>(h), static_cast<int>(w * 4), &encoded);
    Bytes out(encoded, encoded + size);
    WebPFree(encoded);
    return out;
}

// A photo of 4160 × 870 as old-style JPEG TIFFs of each layout.
std::vector<old_jpeg_tiff::Sample> old_jpeg_tiffs() {
    auto out = old_jpeg_tiff::samples(4160, 870);
    for (auto& o : out) o.name = "old-style JPEG TIFF, " + o.name;
    return out;
}

// A progressive flat grey JPEG of `side`², its last scan repeated to `scans` in all.
Bytes progressive_of_scans(std::uint32_t side, std::uint32_t scans) {
    // One grey channel at 128 codes to very little, while a progressive decoder still goes over
    // the picture's blocks again for each repeated scan. The work therefore grows with `scans` and
    // the file hardly does.
    return test_support::repeated_last_scan(
        codec_fixtures::encode_jpeg(Bytes(std::size_t{side} * side, 128), side, side, 1, {.progressive = true}), scans);
}

}  // namespace

// Each entry holds a file and, for the old-style TIFFs, the JPEG that goes with it; the others
// leave that second part empty. The samples are built afresh for this call, so their bytes can be
// moved out instead of copied.
std::vector<Opening> opening(const fs::path&) {
    std::vector<Opening> f;
    for (auto& o : old_jpeg_tiffs()) f.push_back({{o.name, std::move(o.tiff), ".tif"}, std::move(o.jpeg)});
    // Deflate can't do better than about 1032 to 1, so 1 GiB of zeros still takes 1,073,741,824 /
    // 1032, or about 1.04 million bytes. The 16 rows need almost none of it.
    f.push_back({{"PNG of 16 × 16, 1 MB of IDAT going on with 1 GiB of zeros after its rows", forged_photos::png_going_on_after_its_rows(1ull << 30, false, true), ".png"}, {}});
    f.push_back({{"the same interlaced", forged_photos::png_going_on_after_its_rows(1ull << 30, true, true), ".png"}, {}});
    f.push_back({{fmt::format("progressive JPEG of 4096² flat grey, {} scans (the most taken)", vantrel_core::image::data_bounds::jpeg_scans),
                  progressive_of_scans(4096, vantrel_core::image::data_bounds::jpeg_scans), ".jpg"},
                 {}});
    return f;
}

// Files that claim far more pixels than their data was coded for. Several have bytes added behind
// the real data, so that the file's length alone doesn't show how little there is.
std::vector<File> unfillable(const fs::path& scratch) {
    std::vector<File> f;
    Bytes g4 = fax_page(scratch / "g4.tif", 1728, 2200, COMPRESSION_CCITTFAX4);
    // At one bit a pixel, 23000² is about 66 MB of packed rows, and at four bytes a pixel about
    // 2.1 GB, all on the data of one 1728 × 2200 page.
    forged_photos::forge_tiff_size(g4, 23000);
    f.push_back({"TIFF Group 4 fax claiming 23000²", g4, ".tif"});

    Bytes unknown = forged_photos::two_strips(scratch / "unknown.tif", {64, 64, PHOTOMETRIC_MINISBLACK, 1, 8, COMPRESSION_NONE});
    // The file is first written uncompressed, as libtiff needs a codec it knows to write one, and
    // the tag is changed afterwards.
    set_tiff_field(unknown, TIFFTAG_COMPRESSION, 65000);
    forged_photos::forge_tiff_size(unknown, 16384);
    // The first strip keeps its offset and is then said to hold 512 KB, so the file grows by that
    // same amount. The range the strip names therefore still ends inside the file.
    unknown.resize(unknown.size() + (512 << 10), 0x55);
    set_tiff_field(unknown, TIFFTAG_STRIPBYTECOUNTS, 512 << 10);
    f.push_back({"TIFF of an unknown compression, 512 KB of data", unknown, ".tif"});

    f.push_back({"PNG whose IDAT declares 256 MB", forged_photos::png_whose_idat_declares_256_mb(), ".png"});

    Bytes webp = lossless_webp(16, 16, Bytes(16 * 16 * 4, 200));
    forged_photos::forge_lossless_webp_size(webp, 16383, 16383);
    // 16383 is the largest side libwebp takes. The zeros go behind the finished file, and no
    // length field is changed here to take them in.
    webp.resize(webp.size() + (280 << 10), 0);
    f.push_back({"lossless WebP claiming 16383² with 280 KB after it", webp, ".webp"});

    codec_fixtures::JpegOptions arithmetic;
    arithmetic.arithmetic = true;
    Bytes jpeg = codec_fixtures::encode_jpeg(noise(16 * 16 * 3, 3), 16, 16, 3, arithmetic);
    // Walks the segments from just after the two bytes of SOI. A segment is 0xFF, a marker and a
    // big-endian length that counts its own two bytes, so the next one is 2 + length further on: a
    // segment at 2 with length 16 leads to 20. 0xC9 is the frame header of a sequential arithmetic
    // JPEG, and the loop ends there, before it could take scan data for segments.
    for (std::size_t at = 2; at + 9 < jpeg.size(); at += 2 + (std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]))
        if (jpeg[at + 1] == 0xC9) {
            // After marker and length come one byte of precision, then height at 5 and 6 and width
            // at 7 and 8, high byte first: 0x1F40 is 8000.
            jpeg[at + 5] = jpeg[at + 7] = 0x1F, jpeg[at + 6] = jpeg[at + 8] = 0x40;  // 8000
            break;
        }
    jpeg.resize(jpeg.size() + 4096, 0);
    f.push_back({"arithmetic JPEG claiming 8000² with 4 KB after EOI", jpeg, ".jpg"});

    Bytes rle = bmp_header(8000, 8000, 8, 1, 4);
    // In RLE8 these two pairs are a run of 255 pixels of colour 1 and the end of the bitmap. So
    // 255 of 64,000,000 pixels are coded, and the 6 MB that follow lie beyond the end code.
    for (std::uint8_t v : {255, 1, 0, 1}) rle.push_back(v);
    rle.resize(rle.size() + (6 << 20), 0x11);
    f.push_back({"RLE8 BMP claiming 8000² with 6 MB after its end", rle, ".bmp"});

    // 16 KB of noise in every TIFF compression, in one strip or one tile.
    struct Coding {
        const char* name;
        std::uint16_t compression, photometric, spp, bits;
    };
    const Coding codings[] = {
        {"LZW", COMPRESSION_LZW, PHOTOMETRIC_MINISBLACK, 1, 8},          {"PackBits", COMPRESSION_PACKBITS, PHOTOMETRIC_MINISBLACK, 1, 8},
        {"Deflate", COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_RGB, 3, 8},   {"JPEG", COMPRESSION_JPEG, PHOTOMETRIC_MINISBLACK, 1, 8},
        {"old JPEG", COMPRESSION_OJPEG, PHOTOMETRIC_MINISBLACK, 1, 8},   {"ThunderScan", COMPRESSION_THUNDERSCAN, PHOTOMETRIC_MINISBLACK, 1, 4},
        {"NeXT", COMPRESSION_NEXT, PHOTOMETRIC_MINISBLACK, 1, 2},        {"CCITT RLE", COMPRESSION_CCITTRLE, PHOTOMETRIC_MINISWHITE, 1, 1},
        {"Group 3", COMPRESSION_CCITTFAX3, PHOTOMETRIC_MINISWHITE, 1, 1}, {"Group 4", COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISWHITE, 1, 1},
        {"JBIG", COMPRESSION_JBIG, PHOTOMETRIC_MINISWHITE, 1, 1},        {"PixarLog", COMPRESSION_PIXARLOG, PHOTOMETRIC_RGB, 3, 8},
        {"SGILog", COMPRESSION_SGILOG, PHOTOMETRIC_LOGLUV, 3, 16},       {"SGILog24", COMPRESSION_SGILOG24, PHOTOMETRIC_LOGLUV, 3, 8},
        {"LZMA", COMPRESSION_LZMA, PHOTOMETRIC_MINISBLACK, 1, 8},        {"Zstandard", COMPRESSION_ZSTD, PHOTOMETRIC_MINISBLACK, 1, 8},
        {"WebP", COMPRESSION_WEBP, PHOTOMETRIC_RGB, 3, 8},               {"LERC", COMPRESSION_LERC, PHOTOMETRIC_MINISBLACK, 1, 8},
    };
    // The noise is laid in as the coded data itself and passes through no encoder. That is why
    // codings that libtiff was built without need no skipping here, unlike in ratios.
    for (const Coding& c : codings)
        for (const bool tiled : {false, true}) {
            const bool bilevel = c.bits == 1;
            // Bilevel layouts get a quarter of the width and eight times the height: 4096 × 131072
            // is 2^29 pixels, 64 MB when packed, against 2^28 pixels of 16384² for the deeper
            // ones.
            forged_photos::Layout l{bilevel ? 4096u : 16384u, bilevel ? 131072u : 16384u, c.photometric, c.spp, c.bits, c.compression};
            if (tiled) l.tile = bilevel ? 4096 : 8192, l.height = bilevel ? l.height : 8192;
            f.push_back({fmt::format("TIFF {} noise, 16 KB, {} × {}{}", c.name, l.width, l.height, tiled ? ", one tile" : ""),
                         forged_photos::laid_out(l, {noise(16 << 10, c.compression)}), ".tif"});
        }
    // Group 4: 2,875 strips on one byte that codes 8 blank rows, claiming 23000².
    forged_photos::Layout shared{23000, 23000, PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_CCITTFAX4};
    // 23000 / 8 gives the 2,875 strips. In Group 4 a single 1 bit says that a row matches the one
    // above, and the row above the first counts as blank, so 0xFF is eight blank rows.
    shared.rows_per_strip = 8;
    Bytes one_byte = forged_photos::laid_out(shared, std::vector<Bytes>(2875, Bytes{0xFF}));
    // The layout starts with a separate byte for each strip. All later strips are then pointed at
    // the first one's byte, so the loop can start at 1.
    const std::uint32_t first = forged_photos::tiff_field(one_byte, TIFFTAG_STRIPOFFSETS, 0);
    for (std::uint32_t s = 1; s < 2875; ++s) set_tiff_field(one_byte, TIFFTAG_STRIPOFFSETS, first, s);
    f.push_back({"TIFF Group 4, 2,875 strips on one byte, 23000²", one_byte, ".tif"});
    for (auto& h : hiding(scratch)) f.push_back(std::move(h));

    // Work beyond the pixels: a scan repeated.
    f.push_back({"progressive JPEG of 4096² flat grey, its last scan repeated to 3,000", progressive_of_scans(4096, 3000), ".jpg"});
    // Has a sixteenth of the pixels of the case above for the same number of scans.
    f.push_back({"progressive JPEG of 1024² flat grey, its last scan repeated to 3,000", progressive_of_scans(1024, 3000), ".jpg"});
    // An LZW strip of a smooth 3000 × 2000 whose codes break at 30 %, all of it within the file.
    {
        constexpr std::uint32_t w = 3000, h = 2000;
        Bytes grey(std::size_t{w} * h);
        // A ramp of steps 12 pixels wide: x = 2999 gives 249, so no value wraps within a row.
        for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = std::uint8_t(i % w / 12);
        const forged_photos::Layout l{w, h, PHOTOMETRIC_MINISBLACK, 1, 8, COMPRESSION_LZW};
        const Bytes strip = forged_photos::coded_striles(scratch / "lzw.tif", l, grey).at(0);
        Bytes broken = forged_photos::laid_out(l, {strip});
        // Counts back from the end of the file, which relies on the strip being the last thing in
        // it. For a strip of 100,000 bytes it starts 70,000 from the end, 30,000 into the strip.
        // The 4,096 bytes are overwritten in place, so lengths and offsets still hold; the last 70
        // % of the strip must be at least that long.
        std::fill_n(broken.end() - std::ptrdiff_t(strip.size() - strip.size() * 3 / 10), 4096, 0xFF);
        f.push_back({"TIFF LZW of a smooth 3000 × 2000, its codes broken at 30 % of its strip", broken, ".tif"});
    }
    // An old-style JPEG TIFF whose interchange stream pads a 64² photo's scan with 1 MB of
    // comment, under a frame and a TIFF of 12000².
    {
        Bytes jpeg = codec_fixtures::encode_jpeg(noise(64 * 64 * 3, 5), 64, 64, 3, {.quality = 90});
        // The comment before the scan's header.
        std::size_t sos = 2;
        while (jpeg[sos + 1] != 0xDA) sos += 2 + (std::size_t{jpeg[sos + 2]} << 8 | jpeg[sos + 3]);
        Bytes comment;
        // A segment's 16-bit length counts itself, which leaves at most 65533 bytes for the
        // comment. 1,048,576 bytes therefore take 16 full segments, with length 0xFFFF, and a last
        // one of 48 bytes, with length 50.
        for (std::size_t left = 1 << 20; left > 0;) {
            const std::size_t n = std::min<std::size_t>(left, 65533);
            comment.insert(comment.end(), {0xFF, 0xFE, std::uint8_t((n + 2) >> 8), std::uint8_t(n + 2)});
            comment.resize(comment.size() + n, 0);
            left -= n;
        }
        // Put in right before the scan header, so the tables still come ahead of the scan and the
        // segment chain stays whole.
        jpeg.insert(jpeg.begin() + std::ptrdiff_t(sos), comment.begin(), comment.end());
        jpeg = test_support::forged_jpeg_frame(std::move(jpeg), 12000, 12000);
        f.push_back({"old-style JPEG TIFF of a 64² scan and 1 MB of COM, claiming 12000²", old_jpeg_tiff::interchange_strip(jpeg), ".tif"});
    }
    // Old-style JPEG TIFFs whose strips hold noise under real tables: a valid one's, and forged
    // ones in both layouts.
    {
        const auto valid = old_jpeg_tiffs().at(2);
        Bytes noisy = valid.tiff;
        // Everything from the first strip's offset to the end of the file becomes noise. The
        // tables stay real because they lie ahead of that offset, which must hold for the sample
        // picked here; at() throws if there are fewer than three samples.
        const std::size_t first = forged_photos::tiff_field(noisy, TIFFTAG_STRIPOFFSETS, 0);
        const Bytes junk = noise(noisy.size() - first, 4);
        std::copy(junk.begin(), junk.end(), noisy.begin() + std::ptrdiff_t(first));
        f.push_back({valid.name + ", its strips noise", noisy, ".tif"});
    }
    struct Junk {
        std::uint32_t width, height;
        std::size_t bytes;
    };
    // The data comes to between 0.0375 and 0.0625 bits a pixel: 300,000 × 8 / 64,000,000 for the
    // second case and 1,500,000 × 8 / 192,000,000 for the third.
    for (const Junk j : {Junk{4000, 4000, 100'000}, Junk{8000, 8000, 300'000}, Junk{16000, 12000, 1'500'000}})
        for (const bool one_strip : {true, false})
            f.push_back({fmt::format("old-style JPEG TIFF of {} × {}, {} KB of noise in {}", j.width, j.height, j.bytes / 1000,
                                     one_strip ? "one strip" : "strips of 16 rows"),
                         old_jpeg_tiff::junk(j.width, j.height, j.bytes, one_strip, 7), ".tif"});
    return f;
}

// Files with bytes that carry no picture placed where a plain count of the data would take them
// for it: in comments, application segments, text, unknown or overlong chunks, or a gap ahead of
// the pixels. Some JPEGs have no padding and claim a large frame over a small scan of noise.
std::vector<File> hiding(const fs::path&) {
    using test_support::JpegPlace;
    std::vector<File> f;
    const auto jpeg_of = [](std::uint32_t side, codec_fixtures::JpegOptions options) {
        return codec_fixtures::encode_jpeg(noise(std::size_t{side} * side * 3, 3), side, side, 3, options);
    };
    // Callers give width before height, while the frame helper takes height first, so the two are
    // swapped on the way: 3000 × 2000 is passed on as 2000, 3000. The padding is added to the JPEG
    // whose frame has already been changed.
    const auto padded = [](Bytes jpeg, std::uint16_t w, std::uint16_t h, JpegPlace place, std::uint8_t marker, std::size_t bytes) {
        return test_support::padded_jpeg(test_support::forged_jpeg_frame(std::move(jpeg), h, w), place, marker, bytes);
    };
    const codec_fixtures::JpegOptions arithmetic{.arithmetic = true}, progressive{.progressive = true};
    f.push_back({"arithmetic JPEG claiming 3000 × 2000, 4 KB of COM before its EOI",
                 padded(jpeg_of(16, arithmetic), 3000, 2000, JpegPlace::after_scans, 0xFE, 4 << 10), ".jpg"});
    f.push_back({"arithmetic JPEG claiming 6000², 2 KB of COM before its EOI",
                 padded(jpeg_of(16, arithmetic), 6000, 6000, JpegPlace::after_scans, 0xFE, 2 << 10), ".jpg"});
    f.push_back({"arithmetic JPEG claiming 16000², 12 KB of APP13 before its EOI",
                 padded(jpeg_of(16, arithmetic), 16000, 16000, JpegPlace::after_scans, 0xED, 12 << 10), ".jpg"});
    // Noise keeps the scan from being tiny, yet 64² pixels are still just 1 in 62,500 of the
    // 16000² claimed.
    f.push_back({"arithmetic JPEG of 64² noise claiming 16000², no padding", test_support::forged_jpeg_frame(jpeg_of(64, arithmetic), 16000, 16000), ".jpg"});
    const codec_fixtures::JpegOptions progressive_arithmetic{.progressive = true, .arithmetic = true};
    f.push_back({"progressive arithmetic JPEG of 64² noise claiming 8000², no padding",
                 test_support::forged_jpeg_frame(jpeg_of(64, progressive_arithmetic), 8000, 8000), ".jpg"});
    f.push_back({"progressive arithmetic JPEG of 128² noise claiming 16000², no padding",
                 test_support::forged_jpeg_frame(jpeg_of(128, progressive_arithmetic), 16000, 16000), ".jpg"});
    f.push_back({"progressive JPEG claiming 8000², 195 KB of COM between scans",
                 padded(jpeg_of(64, progressive), 8000, 8000, JpegPlace::between_scans, 0xFE, 195 << 10), ".jpg"});
    f.push_back({"progressive JPEG claiming 8000², 195 KB of APP2 after its scans",
                 padded(jpeg_of(64, progressive), 8000, 8000, JpegPlace::after_scans, 0xE2, 195 << 10), ".jpg"});
    f.push_back({"baseline JPEG claiming 8000², 400 KB of APP1 after its scan",
                 padded(jpeg_of(64, {}), 8000, 8000, JpegPlace::after_scans, 0xE1, 400 << 10), ".jpg"});

    // PNG of 16 × 16 under an IHDR of 20000²: 1.5 MB in a text chunk before IDAT, in an unknown one after.
    const auto be32 = [](Bytes& b, std::size_t at, std::uint32_t v) {
        // High byte first, as PNG wants its integers: 20000 is written as 00 00 4E 20.
        for (int k = 0; k < 4; ++k) b[at + k] = std::uint8_t(v >> (24 - 8 * k));
    };
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC. The length counts the
    // data alone, while the CRC covers type and data, hence bytes + 4 from offset 4.
    const auto chunk = [&](const char* type, std::size_t bytes) {
        Bytes c(8 + bytes + 4, 0);
        be32(c, 0, std::uint32_t(bytes));
        std::copy_n(type, 4, c.begin() + 4);
        be32(c, c.size() - 4, std::uint32_t(crc32(0, c.data() + 4, static_cast<uInt>(bytes + 4))));
        return c;
    };
    Bytes claim = png(16, 16, 3, 8, [](std::uint32_t x, std::uint32_t y, int c) { return std::uint16_t((x * 7 + y * 3 + c) % 256); });
    // The signature takes 8 bytes and the length and type of IHDR 8 more, so width is at 16 and
    // height at 20.
    be32(claim, 16, 20000), be32(claim, 20, 20000);
    // The CRC at 29 has to be made again over the type and the 13 data bytes, 17 in all from
    // offset 12. With the old one libpng would refuse the header and read no further.
    be32(claim, 29, std::uint32_t(crc32(0, claim.data() + 12, 17)));
    Bytes text = claim;
    const Bytes text_chunk = chunk("tEXt", 3 << 19);
    // IHDR ends at 8 + 25 = 33, so the text comes straight after it and ahead of IDAT.
    text.insert(text.begin() + 33, text_chunk.begin(), text_chunk.end());
    f.push_back({"PNG claiming 20000², 1.5 MB of tEXt before IDAT", text, ".png"});
    Bytes unknown = claim;
    const Bytes unknown_chunk = chunk("vpAg", 3 << 19);
    // The last 12 bytes are the empty IEND chunk, so this goes between IDAT and the end. The small
    // first letter of its type marks the chunk as ancillary, which lets a decoder that doesn't
    // know it pass over it.
    unknown.insert(unknown.end() - 12, unknown_chunk.begin(), unknown_chunk.end());
    f.push_back({"PNG claiming 20000², 1.5 MB in an unknown chunk after IDAT", unknown, ".png"});

    // Lossy WebP with alpha under a canvas of 16383²: 300 KB more in its alpha chunk, or in an unknown one.
    {
        Bytes rgba(16 * 16 * 4);
        // The alpha bytes vary too. With an opaque picture the encoder would write no alpha chunk,
        // and the two cases below would be left out.
        for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = std::uint8_t(i * 37 % 251);
        std::uint8_t* encoded = nullptr;
        const std::size_t size = WebPEncodeRGBA(rgba.data(), 16, 16, 16 * 4, 60, &encoded);
        Bytes webp(encoded, encoded + size);
        WebPFree(encoded);
        // Reads from `webp` itself, not from the copies made further down, so it gives the lengths
        // from before any bytes are put in.
        const auto le32 = [&](std::size_t at) {
            return webp[at] | std::uint32_t{webp[at + 1]} << 8 | std::uint32_t{webp[at + 2]} << 16 | std::uint32_t{webp[at + 3]} << 24;
        };
        const auto put_le = [](Bytes& b, std::size_t at, std::uint32_t v, int n) {
            for (int k = 0; k < n; ++k) b[at + k] = std::uint8_t(v >> (8 * k));
        };
        // Zero stands for "not found": chunks start at 12, after the RIFF header, so no real one
        // can be there. An odd payload is followed by a pad byte that its length leaves out, so
        // the step rounds up: a length of 5 moves on by 8 + 6.
        std::size_t alph = 0, vp8 = 0;
        for (std::size_t at = 12; at + 8 <= webp.size(); at += 8 + (le32(at + 4) + 1) / 2 * 2) {
            if (std::memcmp(&webp[at], "ALPH", 4) == 0) alph = at;
            if (std::memcmp(&webp[at], "VP8 ", 4) == 0) vp8 = at;
        }
        if (alph && vp8) {
            // The extended header's payload starts at 20 with four bytes of flags and reserved
            // bits, then width and height less one in three bytes each. 16382 therefore stands for
            // 16383.
            put_le(webp, 24, 16382, 3), put_le(webp, 27, 16382, 3);
            // The lossy frame must agree with the canvas. Behind the 8 bytes of chunk header, a
            // 3-byte tag and a 3-byte start code, its sides are stored as they are, in 14 bits
            // under two scaling bits; 16383 fills the 14 and leaves the scaling at zero.
            put_le(webp, vp8 + 14, 16383, 2), put_le(webp, vp8 + 16, 16383, 2);
            Bytes alpha = webp;
            // The payload with its pad byte, if it has one. The new bytes go in after that, and as
            // the sum is even, the longer chunk needs no padding of its own.
            const std::uint32_t held = (le32(alph + 4) + 1) / 2 * 2;
            alpha.insert(alpha.begin() + std::ptrdiff_t(alph + 8 + held), 300 << 10, 0);
            put_le(alpha, alph + 4, held + (300 << 10), 4);
            // The RIFF size leaves out the file's first 8 bytes, and has to grow along with the
            // chunk or the file would seem to end too soon.
            put_le(alpha, 4, std::uint32_t(alpha.size() - 8), 4);
            f.push_back({"lossy WebP claiming 16383², 300 KB more in its alpha chunk", alpha, ".webp"});
            Bytes junk = {'v', 'p', 'A', 'd', 0, 0, 0, 0};
            put_le(junk, 4, 300 << 10, 4);
            junk.resize(8 + (300 << 10), 0);
            Bytes unknown_webp = webp;
            // Goes in ahead of the alpha chunk, so a reader has to step over it to reach the
            // picture.
            unknown_webp.insert(unknown_webp.begin() + std::ptrdiff_t(alph), junk.begin(), junk.end());
            put_le(unknown_webp, 4, std::uint32_t(unknown_webp.size() - 8), 4);
            f.push_back({"lossy WebP claiming 16383², 300 KB in an unknown chunk", unknown_webp, ".webp"});
        }
    }

    // BMP of 8000² whose pixels start after a 6 MB gap.
    for (const bool rle8 : {false, true}) {
        Bytes bmp = bmp_header(8000, 8000, rle8 ? 8 : 24, rle8 ? 1 : 0, rle8 ? 16 : 0);
        bmp.resize(bmp.size() + (6 << 20), 0x11);
        // Taken once the gap is in and before any pixel is added, so it is the position of the
        // first pixel byte. It goes little-endian into the header's data offset at byte 10.
        const std::uint32_t offset = std::uint32_t(bmp.size());
        for (int k = 0; k < 4; ++k) bmp[10 + k] = std::uint8_t(offset >> (8 * k));
        // For RLE8 these are two runs of 255 pixels, an end of row and the end of the bitmap. The
        // 24-bit file takes the same eight bytes as raw colour, not quite three pixels.
        for (const std::uint8_t v : {255, 1, 255, 2, 0, 0, 0, 1}) bmp.push_back(v);
        f.push_back({rle8 ? "RLE8 BMP claiming 8000², 6 MB between its palette and its data" : "24-bit BMP claiming 8000², 6 MB between its header and its rows",
                     bmp, ".bmp"});
    }
    return f;
}

std::vector<File> cut_short(const fs::path& scratch) {
    std::vector<File> f;
    auto strip_cut = [&](std::string name, Bytes bytes) {
        // Moves the second strip to 4,096 bytes past the end and cuts nothing off. The first strip
        // can still be read, and the second has no data to read.
        set_tiff_field(bytes, TIFFTAG_STRIPOFFSETS, static_cast<std::uint32_t>(bytes.size() + 4096), 1);
        f.push_back({std::move(name), std::move(bytes), ".tif"});
    };
    strip_cut("TIFF palette, second strip missing", forged_photos::two_strips(scratch / "c.tif", {512, 512, PHOTOMETRIC_PALETTE, 1, 8, COMPRESSION_NONE}));
    strip_cut("TIFF YCbCr, second strip missing", forged_photos::two_strips(scratch / "c.tif", {512, 512, PHOTOMETRIC_YCBCR, 3, 8, COMPRESSION_NONE}));
    strip_cut("TIFF 1-bit, second strip missing", forged_photos::two_strips(scratch / "c.tif", {512, 512, PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_NONE}));
    strip_cut("TIFF Group 4, second strip missing", forged_photos::two_strips(scratch / "c.tif", {1728, 2200, PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_CCITTFAX4}));
    Bytes fax = forged_photos::fax_page(scratch / "c.tif", 1728, 2200);
    // The bytes stay in the file and just the count goes down, so 5,000 becomes 3,000. The cases
    // further down shorten the file itself instead.
    set_tiff_field(fax, TIFFTAG_STRIPBYTECOUNTS, forged_photos::tiff_field(fax, TIFFTAG_STRIPBYTECOUNTS) * 6 / 10);
    f.push_back({"TIFF Group 4 in one strip, data cut at 60 %", fax, ".tif"});
    strip_cut("TIFF RGB 8-bit, 6 MB, second strip missing", forged_photos::two_strips(scratch / "c.tif", {1448, 1448, PHOTOMETRIC_RGB, 3, 8, COMPRESSION_NONE}));
    strip_cut("TIFF grey LZW, second strip missing", forged_photos::two_strips(scratch / "c.tif", {512, 512, PHOTOMETRIC_MINISBLACK, 1, 8, COMPRESSION_LZW}));

    // One-strip pages laid out with their data last, the file cut.
    {
        constexpr std::uint32_t pw = 1728, ph = 2200;
        fax_page(scratch / "c.tif", pw, ph, COMPRESSION_CCITTFAX4);
        Bytes page_rows(std::size_t{(pw + 7) / 8} * ph);
        TIFF* t = TIFFOpen((scratch / "c.tif").c_str(), "r");
        // The page is written as Group 4 and read back to get its bare rows, which the other
        // codings then encode. A row is (1728 + 7) / 8 = 216 bytes, so the buffer holds 475,200,
        // and strip 0 has to be the whole page to fill it.
        TIFFReadEncodedStrip(t, 0, page_rows.data(), static_cast<tmsize_t>(page_rows.size()));
        TIFFClose(t);
        Bytes grey(std::size_t{pw} * ph);
        for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = std::uint8_t(i % pw / 8 + i / pw % 64);
        forged_photos::Layout g3{pw, ph, PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_CCITTFAX3};
        forged_photos::Layout g3_2d = g3;
        g3_2d.t4_options = GROUP3OPT_2DENCODING;
        forged_photos::Layout g4{pw, ph, PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_CCITTFAX4};
        forged_photos::Layout palette{pw, ph, PHOTOMETRIC_PALETTE, 1, 8, COMPRESSION_LZW};
        palette.palette = true;
        const std::pair<const char*, forged_photos::Layout> pages[] = {
            {"TIFF Group 3 1-D in one strip, file cut at 60 %", g3}, {"TIFF Group 3 2-D in one strip, file cut at 60 %", g3_2d},
            {"TIFF Group 4 in one strip, file cut at 60 %", g4}, {"TIFF palette LZW in one strip, file cut at 60 %", palette}};
        for (const auto& [name, layout] : pages) {
            // The 1-bit layouts encode the packed page, while the palette one takes a byte per
            // pixel as its colour index.
            const auto striles = forged_photos::coded_striles(scratch / "c.tif", layout, layout.bits == 1 ? page_rows : grey);
            Bytes file = forged_photos::laid_out(layout, striles);
            // Takes 40 % of the strip's length off the end of the file, which works because the
            // single strip comes last. Of 10,000 bytes 6,000 stay, while the directory still says
            // 10,000.
            file.resize(file.size() - striles[0].size() * 4 / 10);
            f.push_back({name, file, ".tif"});
        }
        Bytes short_row = forged_photos::laid_out(g3, forged_photos::coded_striles(scratch / "c.tif", g3, page_rows));
        short_row.resize(short_row.size() - 3);
        f.push_back({"TIFF Group 3 1-D in one strip, last row short", short_row, ".tif"});
    }
    const std::uint32_t w = 512, h = 512;
    const Bytes rgb = noise(w * h * 3, 9);
    Bytes whole = png(w, h, 3, 8, [&](std::uint32_t x, std::uint32_t y, int c) { return rgb[(y * w + x) * 3 + c]; });
    // Noise hardly compresses, so nearly the whole file is IDAT and its middle falls inside it.
    whole.resize(whole.size() / 2);
    f.push_back({"PNG cut in its IDAT", whole, ".png"});
    Bytes rgba(w * h * 4, 255);
    // Copies the three colour bytes and leaves the fourth at 255, so the picture is opaque.
    for (std::size_t i = 0; i < w * h; ++i) std::memcpy(&rgba[i * 4], &rgb[i * 3], 3);
    Bytes webp = lossless_webp(w, h, rgba);
    webp.resize(webp.size() / 2);
    f.push_back({"lossless WebP cut in half", webp, ".webp"});
    codec_fixtures::JpegOptions arithmetic;
    arithmetic.arithmetic = true;
    Bytes jpeg = codec_fixtures::encode_jpeg(rgb, w, h, 3, arithmetic);
    // Cut without an EOI: libjpeg says the data ran out.
    jpeg.resize(jpeg.size() / 2);
    f.push_back({"arithmetic JPEG cut in half", jpeg, ".jpg"});
    {
        // Three quarters of a 2048 × 1024 scan, then a comment and an EOI: what follows decodes
        // from zeros and doesn't repeat.
        const Bytes big = codec_fixtures::encode_jpeg(noise(2048 * 1024 * 3, 4), 2048, 1024, 3, arithmetic);
        std::size_t at = 2;
        while (big[at + 1] != 0xDA) at += 2 + (std::size_t{big[at + 2]} << 8 | big[at + 3]);
        // Steps over the scan header as well, so that `at` is the first byte of coded data.
        at += 2 + (std::size_t{big[at + 2]} << 8 | big[at + 3]);
        // Three quarters of what lies between the scan header and the two bytes of EOI. In scan
        // data 0xFF is followed by a stuffed zero, so trailing 0xFF bytes are dropped to keep the
        // cut from falling inside such a pair.
        std::size_t end = at + (big.size() - 2 - at) * 3 / 4;
        while (big[end - 1] == 0xFF) --end;
        Bytes ended(big.begin(), big.begin() + static_cast<std::ptrdiff_t>(end));
        // The comment's length of 6 is its own two bytes and the four letters; 0xFF, 0xD9 is EOI.
        // The file thus ends as a whole one would.
        ended.insert(ended.end(), {0xFF, 0xFE, 0x00, 0x06, 'p', 'a', 'd', 's', 0xFF, 0xD9});
        f.push_back({"arithmetic JPEG, 3/4 of its scan, then a COM and EOI", ended, ".jpg"});
    }
    Bytes bmp = bmp_header(64, 64, 8, 0, 0);
    bmp.resize(bmp.size() + 64 * 64, 7);
    f.push_back({"BMP without room for its palette", bmp, ".bmp"});
    // Old-style JPEG TIFFs whose file ends in their JPEG data: a scanner's file copied in part.
    const auto old_jpeg = old_jpeg_tiffs();
    for (const auto& o : old_jpeg) {
        if (o.name.find("grey") != std::string::npos) continue;
        for (const double kept : {0.4, 0.3, 0.1}) {
            Bytes cut = o.tiff;
            // Takes the rest of the JPEG's length off the end of the TIFF, so the JPEG data must
            // come last in it. With 1,000,000 bytes of JPEG and 0.3 kept, 700,000 go.
            cut.resize(cut.size() - std::size_t(double(o.jpeg.size()) * (1 - kept)));
            f.push_back({fmt::format("{}, file cut at {:.0f} % of its data", o.name, kept * 100), cut, ".tif"});
        }
    }
    return f;
}

// Valid files that are small beside what they decode to. The last value of each is that decoded
// size in bytes, pixels times bytes per pixel, and the bytes per pixel differ by format: 1 for the
// flat grey TIFFs, 3 for RLE8 and arithmetic JPEG, 4 for fax, WebP and plain JPEG, 6 for 16-bit
// RGB.
std::vector<File> holding(const fs::path& scratch) {
    std::vector<File> f;
    // A blank page of A3 at 600 dpi, some 2 KB of fax for 278 MB of RGBA.
    f.push_back({"blank A3 page, Group 4, 7016 × 9921", fax_page(scratch / "h.tif", 7016, 9921, COMPRESSION_CCITTFAX4, true), ".tif",
                 std::uint64_t{7016} * 9921 * 4});
    f.push_back({"fax page, Group 3, 1728 × 2200", fax_page(scratch / "h.tif", 1728, 2200, COMPRESSION_CCITTFAX3), ".tif",
                 std::uint64_t{1728} * 2200 * 4});
    const std::uint32_t w = 6000, h = 4000;
    // Flat grey 24 MP in one strip, in the codings whose flat output costs nothing.
    for (const auto& [name, compression] :
         {std::pair<const char*, std::uint16_t>{"LERC", COMPRESSION_LERC}, {"Zstandard", COMPRESSION_ZSTD},
          {"LZMA", COMPRESSION_LZMA}, {"Deflate", COMPRESSION_ADOBE_DEFLATE}}) {
        forged_photos::Layout l{w, h, PHOTOMETRIC_MINISBLACK, 1, 8, compression};
        f.push_back({fmt::format("flat grey TIFF, {}, one strip, 6000 × 4000", name),
                     forged_photos::laid_out(l, forged_photos::coded_striles(scratch / "h.tif", l, Bytes(std::size_t{w} * h, 0x60))), ".tif",
                     std::uint64_t{w} * h});
    }
    // Red ends at 5999 * 10 = 59990 and green at 3999 * 16 = 63984, so both ramps fit 16 bits
    // without wrapping.
    f.push_back({"smooth 16-bit RGB PNG, 6000 × 4000",
                 png(w, h, 3, 16, [&](std::uint32_t x, std::uint32_t y, int c) { return std::uint16_t(c == 0 ? x * 10 : c == 1 ? y * 16 : 30000); }),
                 ".png", std::uint64_t{w} * h * 6});
    Bytes doc(std::size_t{w} * h * 4, 255);
    // Black lines three rows thick, one every 60 rows. The last starts at 3960 and ends at 3962,
    // inside the 4000 rows. Filling three bytes a pixel leaves alpha at 255.
    for (std::uint32_t y = 0; y < h; y += 60)
        for (std::uint32_t x = 300; x < w - 300; ++x)
            for (std::uint32_t k = 0; k < 3; ++k) std::fill_n(&doc[((std::size_t{y} + k) * w + x) * 4], 3, 0);
    f.push_back({"lossless WebP document, 6000 × 4000", lossless_webp(w, h, doc), ".webp", std::uint64_t{w} * h * 4});
    Bytes rle = bmp_header(w, h, 8, 1, 256);
    for (std::uint32_t y = 0; y < h; ++y) {
        // A run holds at most 255 pixels, so a row is 23 runs of 255 and one of 135. With the
        // end-of-row pair that makes 50 bytes for 6,000 pixels, and about 200 KB for the file. The
        // colour index y / 16 stays below 250.
        for (std::uint32_t x = 0; x < w; x += 255) rle.push_back(std::uint8_t(std::min<std::uint32_t>(255, w - x))), rle.push_back(std::uint8_t(y / 16));
        rle.push_back(0), rle.push_back(0);
    }
    rle.push_back(0), rle.push_back(1);
    f.push_back({"RLE8 BMP of long runs, 6000 × 4000", rle, ".bmp", std::uint64_t{w} * h * 3});
    const Bytes smooth = [&] {
        Bytes s(std::size_t{w} * h * 3);
        // The generator has a fixed seed and a standard definition, so the picture is the same in
        // every run. It adds 0 to 15 to a ramp, which gives the encoders some detail to code.
        std::minstd_rand random(4);
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = std::uint8_t((i / 3 % w) / 24 + (random() & 15));
        return s;
    }();
    f.push_back({"JPEG, 6000 × 4000", codec_fixtures::encode_jpeg(smooth, w, h, 3, {.quality = 92}), ".jpg", std::uint64_t{w} * h * 4});
    f.push_back({"JPEG arithmetic, 6000 × 4000", codec_fixtures::encode_jpeg(smooth, w, h, 3, {.quality = 92, .arithmetic = true}), ".jpg",
                 std::uint64_t{w} * h * 3});
    f.push_back({"JPEG progressive arithmetic, 6000 × 4000",
                 codec_fixtures::encode_jpeg(smooth, w, h, 3, {.quality = 92, .progressive = true, .arithmetic = true}), ".jpg",
                 std::uint64_t{w} * h * 3});
    f.push_back({"flat arithmetic JPEG, 6000 × 4000", codec_fixtures::encode_jpeg(Bytes(smooth.size(), 140), w, h, 3, {.arithmetic = true}), ".jpg",
                 std::uint64_t{w} * h * 3});
    f.push_back({"flat progressive arithmetic JPEG, 6000 × 4000",
                 codec_fixtures::encode_jpeg(Bytes(smooth.size(), 140), w, h, 3, {.progressive = true, .arithmetic = true}), ".jpg",
                 std::uint64_t{w} * h * 3});
    f.push_back({"flat arithmetic JPEG, 1183 × 1183", codec_fixtures::encode_jpeg(Bytes(1183 * 1183 * 3, 140), 1183, 1183, 3, {.arithmetic = true}),
                 ".jpg", std::uint64_t{1183} * 1183 * 3});
    f.push_back({"16-bit RGB TIFF, LZW, 6000 × 4000", written_tiff(scratch / "h.tif", [&](TIFF* t) {
                     TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
                     TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
                     TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
                     TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 16);
                     TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
                     TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
                     TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
                     TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 64);
                     std::vector<std::uint16_t> row(std::size_t{w} * 3);
                     for (std::uint32_t y = 0; y < h; ++y) {
                         for (std::uint32_t x = 0; x < w; ++x) row[x * 3] = std::uint16_t(x * 10), row[x * 3 + 1] = std::uint16_t(y * 16), row[x * 3 + 2] = 30000;
                         // A compressed TIFF has to be written row by row in order. The row buffer
                         // is filled anew before each call.
                         TIFFWriteScanline(t, row.data(), y, 0);
                     }
                 }),
                 ".tif", std::uint64_t{w} * h * 6});
    return f;
}

// Measures how far each coding can shrink a picture and sets that beside its limit. In the
// byte-based rows a ratio is decoded bytes per coded byte; fax and JBIG use rows per bit, and
// arithmetic JPEG blocks per bit.
std::vector<Ratio> ratios(const fs::path& scratch) {
    namespace r = vantrel_core::image::data_bounds;
    std::vector<Ratio> out;
    constexpr std::uint32_t side = 4096;
    struct Tiff {
        const char* name;
        std::uint16_t compression;
        std::uint64_t limit;
        std::uint16_t spp = 1;
    };
    const Tiff kinds[] = {{"TIFF PackBits", COMPRESSION_PACKBITS, r::packbits},   {"TIFF LZW", COMPRESSION_LZW, r::lzw},
                          {"TIFF Deflate", COMPRESSION_ADOBE_DEFLATE, r::deflate}, {"TIFF JPEG", COMPRESSION_JPEG, r::tiff_jpeg},
                          {"TIFF LZMA", COMPRESSION_LZMA, r::unbounded},           {"TIFF Zstandard", COMPRESSION_ZSTD, r::unbounded},
                          {"TIFF WebP", COMPRESSION_WEBP, r::unbounded, 3},        {"TIFF LERC", COMPRESSION_LERC, r::unbounded}};
    for (const Tiff& k : kinds) {
        // A libtiff built without this codec can't write the sample, so the coding gets no row.
        if (!TIFFIsCODECConfigured(k.compression)) continue;
        const Bytes file = written_tiff(scratch / "ratio.tif", [&](TIFF* t) {
            TIFFSetField(t, TIFFTAG_IMAGEWIDTH, side);
            TIFFSetField(t, TIFFTAG_IMAGELENGTH, side);
            TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
            TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, k.spp);
            TIFFSetField(t, TIFFTAG_PHOTOMETRIC, k.spp == 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
            TIFFSetField(t, TIFFTAG_COMPRESSION, k.compression);
            // Puts the whole picture in one strip, so the byte count of strip 0 is all of its
            // coded data.
            TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, side);
            // These set high effort or lossless coding to bring the ratio up. libtiff knows such
            // tags once the codec is chosen, so they have to come after the compression tag.
            if (k.compression == COMPRESSION_ADOBE_DEFLATE) TIFFSetField(t, TIFFTAG_ZIPQUALITY, 9);
            if (k.compression == COMPRESSION_ZSTD) TIFFSetField(t, TIFFTAG_ZSTD_LEVEL, 22);
            if (k.compression == COMPRESSION_LZMA) TIFFSetField(t, TIFFTAG_LZMAPRESET, 9);
            if (k.compression == COMPRESSION_WEBP) TIFFSetField(t, TIFFTAG_WEBP_LOSSLESS, 1);
            Bytes zero(std::size_t{side} * side * k.spp, 0);
            TIFFWriteEncodedStrip(t, 0, zero.data(), static_cast<tmsize_t>(zero.size()));
        });
        // Opened again for the strip's own length, which leaves header and directory out of the
        // ratio. If the file can't be opened the length stays 0 and no row is added. A zlib strip
        // of 16,384 bytes would give 16,777,216 / 16,384 = 1024.
        TIFF* t = TIFFOpen((scratch / "ratio.tif").c_str(), "r");
        const double coded = t ? double(TIFFGetStrileByteCount(t, 0)) : 0;
        if (t) TIFFClose(t);
        (void)file;
        // LZMA, Zstandard, WebP and LERC code a flat image in a few bytes whatever its size: no
        // limit holds them, their rows are counted.
        const bool unbounded = k.limit == r::unbounded;
        if (coded > 0) out.push_back({k.name, "zeros, 4096²", double(side) * side * k.spp / coded, k.limit, unbounded});
    }
    // Bilevel codings in rows per bit of data, on a blank page.
    for (const auto& [name, compression] : {std::pair{"TIFF Group 4", COMPRESSION_CCITTFAX4}, std::pair{"TIFF Group 3", COMPRESSION_CCITTFAX3},
                                            std::pair{"TIFF JBIG", COMPRESSION_JBIG}}) {
        if (!TIFFIsCODECConfigured(compression)) continue;
        fax_page(scratch / "ratio.tif", 4096, 4096, compression, true);
        TIFF* t = TIFFOpen((scratch / "ratio.tif").c_str(), "r");
        // A Group 4 page of 4096 blank rows at one bit each would take 512 bytes, and 4096 / (512
        // * 8) is 1 row per bit.
        const double coded = t ? double(TIFFGetStrileByteCount(t, 0)) : 0;
        if (t) TIFFClose(t);
        // Rows per bit: the limit is a floor of bits per row, so its reciprocal is compared.
        if (coded > 0) out.push_back({name, "blank page, 4096² (rows per bit)", 4096 / (coded * 8), r::bilevel_rows_per_bit});
    }
    {
        const Bytes flat = png(side, side, 1, 8, [](std::uint32_t, std::uint32_t, int) { return 0; });
        double idat = 0;
        // Chunks start after the 8-byte signature, and 12 is the length, type and CRC around the
        // data. The lengths are added up because libpng can split one stream over many IDAT
        // chunks.
        for (std::size_t at = 8; at + 8 <= flat.size();) {
            const std::size_t length = std::size_t{flat[at]} << 24 | std::size_t{flat[at + 1]} << 16 | std::size_t{flat[at + 2]} << 8 | flat[at + 3];
            if (std::memcmp(&flat[at + 4], "IDAT", 4) == 0) idat += double(length);
            at += 12 + length;
        }
        // Every row is deflated with a filter byte in front, hence side + 1: 4096 * 4097 =
        // 16,781,312 bytes go in.
        out.push_back({"PNG Deflate", "zeros, 4096²", double(side) * (side + 1) / idat, r::deflate});
    }
    const std::uint32_t w = 4096;
    // Encodes one picture both ways and keeps just the sizes, so the output is freed at once. The
    // 20 bytes taken off are the 12 of the RIFF header and the 8 of the first chunk's header.
    // `flat` sets the same mark that the TIFF rows set for codings without a limit.
    auto webp_rows = [&](const char* input, const Bytes& rgba, bool flat) {
        std::uint8_t* encoded = nullptr;
        std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), int(w), int(w), int(w * 4), &encoded);
        WebPFree(encoded);
        out.push_back({"WebP lossless", input, double(w) * w * 4 / double(size - 20), r::webp_lossless, flat});
        size = WebPEncodeRGBA(rgba.data(), int(w), int(w), int(w * 4), 100, &encoded);
        WebPFree(encoded);
        out.push_back({"WebP lossy", input, double(w) * w * 4 / double(size - 20), r::webp_lossy, flat});
    };
    webp_rows("flat, 4096²", Bytes(std::size_t{w} * w * 4, 128), true);
    Bytes doc(std::size_t{w} * w * 4, 255);
    for (std::uint32_t y = 0; y < w; y += 40)
        for (std::uint32_t x = 200; x < w - 200; ++x) std::fill_n(&doc[(std::size_t{y} * w + x) * 4], 3, 0);
    webp_rows("document, 4096²", doc, false);
    Bytes gradient(std::size_t{w} * w * 4, 255);
    // Red follows the column and green the row, each from 0 to 255 in steps 16 pixels wide; blue
    // and alpha stay at 255.
    for (std::size_t i = 0; i < std::size_t{w} * w; ++i) gradient[i * 4] = std::uint8_t(i % w / 16), gradient[i * 4 + 1] = std::uint8_t(i / w / 16);
    webp_rows("gradient, 4096²", gradient, false);
    {
        // Arithmetic JPEG in blocks per bit of its scan data, against the limit of blocks per bit.
        codec_fixtures::JpegOptions arithmetic;
        arithmetic.arithmetic = true;
        Bytes rgb(std::size_t{w} * w * 3);
        for (std::size_t i = 0; i < std::size_t{w} * w; ++i) rgb[i * 3] = std::uint8_t(i % w / 16), rgb[i * 3 + 1] = std::uint8_t(i / w / 16), rgb[i * 3 + 2] = 128;
        const Bytes jpeg = codec_fixtures::encode_jpeg(rgb, w, w, 3, arithmetic);
        // The scan data: from after the SOS segment to EOI.
        std::size_t at = 2;
        while (at + 4 < jpeg.size() && jpeg[at + 1] != 0xDA) at += 2 + (std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
        at += 2 + (std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
        // Brightness has 512 * 512 = 262,144 blocks of 8 × 8. The factor 1.5 adds two colour
        // channels at a quarter of that each, for 393,216, so it relies on the encoder halving
        // colour both ways.
        const double blocks = double(w / 8) * (w / 8) * 1.5;
        out.push_back({"JPEG arithmetic", "gradient, 4096² (blocks per bit)", blocks / (double(jpeg.size() - 2 - at) * 8),
                       r::jpeg_arithmetic_blocks_per_bit});
        const Bytes flat = codec_fixtures::encode_jpeg(Bytes(rgb.size(), 128), w, w, 3, arithmetic);
        at = 2;
        while (at + 4 < flat.size() && flat[at + 1] != 0xDA) at += 2 + (std::size_t{flat[at + 2]} << 8 | flat[at + 3]);
        at += 2 + (std::size_t{flat[at + 2]} << 8 | flat[at + 3]);
        // A flat scan may be next to nothing, so its length is held at 1 or more to keep the
        // division defined.
        out.push_back({"JPEG arithmetic", "flat, 4096² (blocks per bit)", blocks / (double(std::max<std::size_t>(flat.size() - 2 - at, 1)) * 8),
                       r::jpeg_arithmetic_blocks_per_bit, true,
                       "no (flat opens: one scan's rows are counted, several scans' top rows decoded first; previews leave it to the full decode)"});
    }
    // BMP RLE8 of the longest runs: 255 pixels in two bytes, an end of row each 4080 pixels.
    out.push_back({"BMP RLE8", "runs of 255, 4080 px rows", 4080.0 * 3 / (16 * 2 + 2), r::bmp_rle});
    return out;
}

// Each pair is a file that needs some conversion and a plain PNG of the colours it should come out
// as.
std::vector<Pair> colour_pairs(const fs::path& scratch) {
    std::vector<Pair> pairs;
    // Every 16-bit level of a steep gamma's darkest range, beside its exact conversion to sRGB.
    const std::uint32_t w = 256, h = 4;
    // Levels run from 1 at x = 0 to 16257 at x = 255, close together at the dark end and wider
    // apart above it.
    const auto level = [](std::uint32_t x) { return std::uint16_t(x * x / 4 + 1); };
    File steep{"16-bit grey PNG, file gamma 2.5",
               png(w, h, 1, 16, [&](std::uint32_t x, std::uint32_t, int) { return level(x); }, 2.5), ".png"};
    File exact{"exact", png(w, h, 1, 16, [&](std::uint32_t x, std::uint32_t, int) {
                              // Undoes the file's exponent to get light, then applies the sRGB
                              // curve. Level 1 already comes out at about 7,280 of 65535, which
                              // shows how much the dark end is stretched. The result is written
                              // without a gamma, so that chunk is left out.
                              const double light = std::pow(level(x) / 65535.0, 1 / 2.5);
                              const double srgb = light <= 0.0031308 ? light * 12.92 : 1.055 * std::pow(light, 1 / 2.4) - 0.055;
                              return std::uint16_t(std::lround(srgb * 65535));
                          }),
               ".png"};
    pairs.push_back({"g25n0g16-like gradient", steep, exact});

    auto no_photometric = [&](std::uint16_t bits) {
        const std::uint32_t side = 64;
        Bytes file = written_tiff(scratch / "p.tif", [&](TIFF* t) {
            TIFFSetField(t, TIFFTAG_IMAGEWIDTH, side);
            TIFFSetField(t, TIFFTAG_IMAGELENGTH, side);
            TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
            TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bits);
            TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
            TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, side);
            // libtiff works the size out from the tags set above, so this can't come sooner: 4,096
            // bytes at 8 bits and 512 at 1 bit.
            Bytes data(static_cast<std::size_t>(TIFFStripSize(t)));
            // A 1-bit row of 64 pixels is 8 bytes, so i / 8 is the row and odd rows are white. At
            // 8 bits the value is the column times 4, up to 252. The twin below has to follow the
            // same two patterns.
            for (std::size_t i = 0; i < data.size(); ++i) data[i] = bits == 1 ? (i / 8 % 2 ? 0xFF : 0x00) : std::uint8_t(i % side * 4);
            TIFFWriteEncodedStrip(t, 0, data.data(), static_cast<tmsize_t>(data.size()));
        });
        // The tag is renamed rather than taken out, so the directory keeps its length and offsets.
        // The two tag numbers are neighbours, 262 and 263, so the entries also stay in rising
        // order.
        forged_photos::rename_tiff_field(file, TIFFTAG_PHOTOMETRIC, TIFFTAG_THRESHHOLDING);
        return file;
    };
    for (const std::uint16_t bits : {8, 1}) {
        Bytes file = no_photometric(bits);
        const std::uint32_t side = 64;
        File twin{"twin", png(side, side, 1, 8, [&](std::uint32_t x, std::uint32_t y, int) -> std::uint16_t {
                                  if (bits == 8) return std::uint16_t(x * 4);
                                  return y % 2 ? 255 : 0;
                              }),
                  ".png"};
        pairs.push_back({bits == 8 ? "TIFF grey 8-bit without PhotometricInterpretation" : "TIFF 1-bit without PhotometricInterpretation",
                         File{"tiff", file, ".tif"}, twin});
    }
    // Associated alpha: premultiplied colours that the decoder divides out again.
    const std::uint32_t side = 64;
    Bytes alpha_tiff = written_tiff(scratch / "a.tif", [&](TIFF* t) {
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, side);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, side);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        const std::uint16_t extra = EXTRASAMPLE_ASSOCALPHA;
        // Marks the fourth channel as alpha that the colours have already been multiplied by.
        // Without it a reader has no ground for dividing them again.
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &extra);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, side);
        Bytes data(std::size_t{side} * side * 4);
        // Alpha from 128 up: below it 8-bit premultiplied colours can't hold a colour within a level.
        for (std::size_t i = 0; i < std::size_t{side} * side; ++i) {
            // Runs from 128 in the first column to 254 in the last.
            const unsigned a = 128 + i % side * 2;
            const unsigned colour[3] = {200, 120, 40};
            // Adding 127 rounds to the nearest level. For 200 at alpha 128 it stores 100, and 100
            // * 255 / 128 gives back 199, one level off.
            for (int c = 0; c < 3; ++c) data[i * 4 + c] = std::uint8_t((colour[c] * a + 127) / 255);
            data[i * 4 + 3] = std::uint8_t(a);
        }
        TIFFWriteEncodedStrip(t, 0, data.data(), static_cast<tmsize_t>(data.size()));
    });
    // Holds the same colours undivided, beside the same alpha ramp; PNG alpha is by definition not
    // multiplied in.
    File alpha_twin{"twin", png(side, side, 4, 8, [&](std::uint32_t x, std::uint32_t, int c) -> std::uint16_t {
                                    const std::uint16_t colour[4] = {200, 120, 40, std::uint16_t(128 + x * 2)};
                                    return colour[c];
                                }),
                    ".png"};
    pairs.push_back({"TIFF RGBA with associated alpha", File{"tiff", alpha_tiff, ".tif"}, alpha_twin});
    return pairs;
}

}  // namespace photo_file_cases
