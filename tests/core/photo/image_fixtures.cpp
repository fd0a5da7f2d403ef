/*
 * Turns raw interleaved samples, top row first, into complete image files for the tests. PNG,
 * JPEG, WebP and BMP come back as bytes, while TIFF is written to a path for the caller to read.
 * The block from exif_with_orientation can be passed on to the PNG, JPEG and WebP encoders,
 * whereas TIFF takes its orientation as a tag of its own. The functions share no state, so they
 * can be called in any order. Sample buffers have to cover width × height × channels, since their
 * lengths are not compared with the size given.
 */
#include "image_fixtures.hpp"

#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "fixtures/jpeg_encoder.hpp"
#include "io/fixtures/tiff.hpp"

namespace image_fixtures {
namespace {

// libpng calls this for each piece of output; the io pointer is the `Bytes` that encode_png gave
// to png_set_write_fn.
void png_write(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// Nothing is buffered, so there is nothing to flush. The function is still passed, because with a
// null one libpng may use its default, which takes the io pointer for a FILE*.
void png_flush(png_structp) {}

}  // namespace

Bytes encode_png(std::uint32_t width, std::uint32_t height, int channels, const std::vector<std::uint16_t>& samples,
                 bool sixteen, const Bytes& exif, const PngColour& colour) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) throw std::runtime_error("png write failed");
    png_set_write_fn(png, &out, png_write, png_flush);
    // Indexed by channels - 1, so 3 channels pick PNG_COLOR_TYPE_RGB.
    const int types[] = {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA};
    png_set_IHDR(png, info, width, height, sixteen ? 16 : 8, types[channels - 1], PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The Exif and colour chunks have to be set on `info` before png_write_info, which writes out
    // those that precede the pixel data.
    if (!exif.empty()) png_set_eXIf_1(png, info, static_cast<png_uint_32>(exif.size()), const_cast<png_bytep>(exif.data()));
    if (!colour.icc.empty())
        png_set_iCCP(png, info, "profile", 0, colour.icc.data(), static_cast<png_uint_32>(colour.icc.size()));
    if (colour.srgb) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    if (colour.gamma) png_set_gAMA(png, info, *colour.gamma);
    if (const auto& c = colour.chromaticities) png_set_cHRM(png, info, (*c)[0], (*c)[1], (*c)[2], (*c)[3], (*c)[4], (*c)[5], (*c)[6], (*c)[7]);
    png_write_info(png, info);
    const std::size_t row_samples = std::size_t{width} * channels;
    Bytes row(row_samples * (sixteen ? 2 : 1));
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::size_t i = 0; i < row_samples; ++i) {
            const std::uint16_t v = samples[y * row_samples + i];
            if (sixteen) {
                // PNG stores 16-bit samples high byte first, whatever the machine's order: 0x1234
                // becomes 0x12, 0x34.
                row[i * 2] = static_cast<std::uint8_t>(v >> 8);
                row[i * 2 + 1] = static_cast<std::uint8_t>(v);
            } else {
                // Only the low byte is kept, so 8-bit callers must pass values up to 255; 300
                // would become 44.
                row[i] = static_cast<std::uint8_t>(v);
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes encode_jpeg(std::uint32_t width, std::uint32_t height, int channels, const std::vector<std::uint8_t>& samples,
                  const Bytes& exif) {
    return codec_fixtures::encode_jpeg(samples, width, height, static_cast<std::uint32_t>(channels),
                                       {.quality = 100, .full_chroma = true, .exif = exif});
}

Bytes encode_webp(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgba, const Bytes& exif) {
    std::uint8_t* encoded = nullptr;
    const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), static_cast<int>(width), static_cast<int>(height),
                                                    static_cast<int>(width * 4), &encoded);
    Bytes out(encoded, encoded + size);
    WebPFree(encoded);
    if (exif.empty()) return out;
    WebPMux* mux = WebPMuxNew();
    WebPData image{out.data(), out.size()};
    // The 1 asks the mux to copy the data, so it doesn't depend on `out` afterwards.
    WebPMuxSetImage(mux, &image, 1);
    WebPData chunk{exif.data(), exif.size()};
    WebPMuxSetChunk(mux, "EXIF", &chunk, 1);
    WebPData assembled{};
    WebPMuxAssemble(mux, &assembled);
    // The assembled buffer belongs to this function and is copied out before WebPDataClear
    // releases it.
    Bytes with_exif(assembled.bytes, assembled.bytes + assembled.size);
    WebPDataClear(&assembled);
    WebPMuxDelete(mux);
    return with_exif;
}

Bytes encode_bmp(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgb) {
    // BMP rows are padded to a multiple of four bytes: a width of 1 takes 3 bytes and is stored as
    // 4, a width of 16 takes 48 and needs no padding.
    const std::uint32_t stride = (width * 3 + 3) / 4 * 4;
    const std::uint32_t data_size = stride * height;
    Bytes out;
    auto le = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    out.push_back('B');
    out.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte info header, and so also the offset of the
    // pixel data written two fields later.
    le(54 + data_size, 4);
    le(0, 4);
    le(54, 4);
    le(40, 4);
    le(width, 4);
    le(height, 4);
    le(1, 2);
    le(24, 2);
    le(0, 4);
    le(data_size, 4);
    le(2835, 4);
    le(2835, 4);
    le(0, 4);
    le(0, 4);
    // The test comes before the decrement, so the unsigned counter runs from height - 1 down to 0
    // and a height of 0 writes no rows.
    for (std::uint32_t y = height; y-- > 0;) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::size_t i = (std::size_t{y} * width + x) * 3;
            // BMP stores each pixel as blue, green, red.
            out.push_back(rgb[i + 2]);
            out.push_back(rgb[i + 1]);
            out.push_back(rgb[i]);
        }
        for (std::uint32_t p = width * 3; p < stride; ++p) out.push_back(0);
    }
    return out;
}

void write_tiff(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height, int channels, int bits,
                bool floats, const void* samples, std::optional<std::uint16_t> orientation) {
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff) throw std::runtime_error("tiff open failed");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, channels);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, floats ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, channels >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1);
    // An even channel count means the last channel is alpha. It is declared unassociated, so
    // readers don't take the colours as premultiplied.
    if (channels == 2 || channels == 4) {
        std::uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    if (orientation) TIFFSetField(tiff, TIFFTAG_ORIENTATION, *orientation);
    // Whole bytes per sample are assumed: three 16-bit channels at a width of 10 give 60 bytes a
    // row.
    const std::size_t stride = std::size_t{width} * channels * (bits / 8);
    for (std::uint32_t y = 0; y < height; ++y)
        TIFFWriteScanline(tiff, const_cast<std::uint8_t*>(static_cast<const std::uint8_t*>(samples) + y * stride), y, 0);
    TIFFClose(tiff);
}

Bytes exif_with_orientation(std::uint16_t code) {
    fixtures::Tiff t;
    const int ifd = t.add_ifd();
    // 274 is the Orientation tag shared by TIFF and Exif.
    t.shorts(ifd, 274, {code});
    return t.build();
}

}  // namespace image_fixtures
