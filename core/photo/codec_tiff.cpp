// TIFF through libtiff over the file in memory. Grey and RGB images of 8 to 16-bit integers or
// 16 to 64-bit floats keep their samples, CMYK and CIELab images are converted to sRGB; palettes,
// YCbCr and the rest go through libtiff's RGBA reader. An embedded ICC profile is applied.
#include <tiffio.h>

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/photo/codecs.hpp"
#include "core/photo/input_colour.hpp"
#include "core/photo/tiff_samples.hpp"

namespace vantrel_core::photo::codecs {
namespace {

struct Memory {
    std::span<const std::uint8_t> file;
    toff_t at = 0;
    std::string message;
};

tmsize_t read_proc(thandle_t handle, void* out, tmsize_t size) {
    auto* m = static_cast<Memory*>(handle);
    if (size < 0 || m->at >= m->file.size()) return 0;
    const auto n = std::min<std::uint64_t>(static_cast<std::uint64_t>(size), m->file.size() - m->at);
    std::memcpy(out, m->file.data() + m->at, n);
    m->at += n;
    return static_cast<tmsize_t>(n);
}
tmsize_t write_proc(thandle_t, void*, tmsize_t) { return -1; }
toff_t seek_proc(thandle_t handle, toff_t offset, int whence) {
    auto* m = static_cast<Memory*>(handle);
    toff_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->at : m->file.size();
    m->at = base + offset;
    return m->at;
}
int close_proc(thandle_t) { return 0; }
toff_t size_proc(thandle_t handle) { return static_cast<Memory*>(handle)->file.size(); }
int map_proc(thandle_t, void**, toff_t*) { return 0; }
void unmap_proc(thandle_t, void*, toff_t) {}

int on_error(TIFF*, void* user, const char* module, const char* format, va_list args) {
    auto* m = static_cast<Memory*>(user);
    if (m->message.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        m->message = module ? std::string(module) + ": " + text : std::string(text);
    }
    return 1;
}
int on_warning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct Closer {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

std::string failure_text(const Memory& memory, const char* fallback) {
    return memory.message.empty() ? std::string(fallback) : memory.message;
}

// The ICC profile the file embeds, if any.
std::vector<std::uint8_t> icc_profile(TIFF* tiff) {
    std::uint32_t count = 0;
    void* data = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &count, &data) || !data) return {};
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return {bytes, bytes + count};
}

// Whether the first extra sample is alpha (associated or not).
bool extra_is_alpha(TIFF* tiff) {
    std::uint16_t count = 0;
    std::uint16_t* types = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &types) || count == 0 || !types) return false;
    return types[0] == EXTRASAMPLE_ASSOCALPHA || types[0] == EXTRASAMPLE_UNASSALPHA;
}

// CMYK as printed: through the file's profile, else ink as the complement of light.
image::Image cmyk_image(const tiff_samples::Samples& samples, const tiff_samples::Shape& shape,
                        const std::vector<std::uint8_t>& icc) {
    const std::size_t pixels = std::size_t{shape.width} * shape.height;
    std::vector<std::uint8_t> cmyk(pixels * 4);
    for (std::uint32_t y = 0; y < shape.height; ++y)
        for (std::uint32_t x = 0; x < shape.width; ++x)
            for (std::uint16_t c = 0; c < 4; ++c)
                cmyk[(std::size_t{y} * shape.width + x) * 4 + c] = static_cast<std::uint8_t>(samples.integer(x, y, c) >> 8);
    image::Image out = image::Image::blank(shape.width, shape.height, image::Layout::Rgb8);
    auto& rgb = out.as<std::uint8_t>();
    if (colour::cmyk_to_srgb(icc, cmyk.data(), rgb.data(), pixels, false)) return out;
    for (std::size_t i = 0; i < pixels; ++i) {
        const unsigned k = 255u - cmyk[i * 4 + 3];
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = static_cast<std::uint8_t>(((255u - cmyk[i * 4 + c]) * k + 127) / 255);
    }
    return out;
}

// CIELab (a* and b* signed) or ICC's Lab encoding (offset by 128), relative to D50, as sRGB.
image::Image lab_image(const tiff_samples::Samples& samples, const tiff_samples::Shape& shape, bool icc_encoding) {
    const std::size_t pixels = std::size_t{shape.width} * shape.height;
    std::vector<float> lab(pixels * 3);
    const bool eight = shape.bits == 8;
    for (std::uint32_t y = 0; y < shape.height; ++y)
        for (std::uint32_t x = 0; x < shape.width; ++x) {
            float* o = lab.data() + (std::size_t{y} * shape.width + x) * 3;
            // integer() scales to 16 bits: L* over its full range, a* and b* as unsigned codes.
            const unsigned l = samples.integer(x, y, 0);
            o[0] = icc_encoding && !eight ? std::min(100.0f, l * 100.0f / 65280.0f) : l * 100.0f / 65535.0f;
            for (int c = 1; c < 3; ++c) {
                const unsigned v = samples.integer(x, y, static_cast<std::uint16_t>(c));
                const float code = eight ? static_cast<float>(v >> 8) : v / 256.0f;
                // Signed samples: two's complement, so the codes above the middle are negative.
                o[c] = icc_encoding ? code - 128.0f : (code >= 128.0f ? code - 256.0f : code);
            }
        }
    image::Image out = image::Image::blank(shape.width, shape.height, eight ? image::Layout::Rgb8 : image::Layout::Rgb16);
    if (eight) colour::lab_to_srgb(lab.data(), pixels, out.as<std::uint8_t>().data());
    else colour::lab_to_srgb(lab.data(), pixels, out.as<std::uint16_t>().data());
    return out;
}

// The largest ratio of each compression's output to its input, so that a header claiming more
// than the file's strips or tiles can fill is refused before anything is allocated for it.
std::uint64_t largest_ratio(std::uint16_t compression) {
    switch (compression) {
        case COMPRESSION_NONE: return 1;
        case COMPRESSION_PACKBITS: return 64;
        // Each code one byte longer than the last, 4094 codes of 12 bits before the table resets.
        case COMPRESSION_LZW: return 1366;
        case COMPRESSION_DEFLATE:
        case COMPRESSION_ADOBE_DEFLATE: return 1032;
        // Two bits per block of 64 samples; progressive scans spend less.
        case COMPRESSION_JPEG:
        case COMPRESSION_OJPEG: return 512;
        // A blank row of fax data takes a bit or two.
        case COMPRESSION_CCITTRLE:
        case COMPRESSION_CCITTRLEW:
        case COMPRESSION_CCITTFAX3:
        case COMPRESSION_CCITTFAX4:
        case COMPRESSION_JBIG: return 16384;
        // LZMA, Zstandard and the rest can go further; this is already far past any photo.
        default: return 4096;
    }
}

// The bytes of strip or tile data that the file holds, at most the file's size (strips that
// share their bytes count once).
std::uint64_t held_data_bytes(TIFF* tiff, std::uint64_t file_size) {
    const std::uint32_t count = TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    std::uint64_t total = 0;
    for (std::uint32_t i = 0; i < count && total < file_size; ++i) {
        int error = 0;
        const std::uint64_t offset = TIFFGetStrileOffsetWithErr(tiff, i, &error);
        const std::uint64_t bytes = error ? 0 : TIFFGetStrileByteCountWithErr(tiff, i, &error);
        if (error || offset >= file_size) continue;
        total += std::min(bytes, file_size - offset);
    }
    return std::min(total, file_size);
}

// The image's samples as stored, uncompressed (chroma subsampling and planes counted).
std::uint64_t stored_bytes(TIFF* tiff, std::uint32_t height, std::uint16_t spp, std::uint16_t planar) {
    const std::uint64_t row = TIFFScanlineSize64(tiff);
    return row * height * (planar == PLANARCONFIG_SEPARATE ? spp : 1);
}

// No single buffer of libtiff's own beyond this: the checks above bound the image first.
constexpr tmsize_t largest_libtiff_buffer = tmsize_t{1} << 30;

}  // namespace

Decoded decode_tiff(std::span<const std::uint8_t> file) {
    Memory memory{file, 0, {}};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, on_error, &memory);
    TIFFOpenOptionsSetWarningHandlerExtR(options, on_warning, &memory);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, largest_libtiff_buffer);
    std::unique_ptr<TIFF, Closer> tiff(TIFFClientOpenExt("image", "rm", &memory, read_proc, write_proc, seek_proc,
                                                         close_proc, size_proc, map_proc, unmap_proc, options));
    TIFFOpenOptionsFree(options);
    if (!tiff) return setup_failure(failure_text(memory, "not a TIFF file"));

    tiff_samples::Shape shape;
    std::uint16_t photometric = 0, compression = COMPRESSION_NONE, inkset = INKSET_CMYK;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &shape.width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &shape.height);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &shape.spp);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &shape.bits);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLEFORMAT, &shape.format);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_PLANARCONFIG, &shape.planar);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_INKSET, &inkset);
    TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric);
    if (auto refused = refuse_size(shape.width, shape.height)) return *refused;
    if (auto refused = refuse_unfillable("TIFF image", shape.width, shape.height,
                                         stored_bytes(tiff.get(), shape.height, shape.spp, shape.planar),
                                         held_data_bytes(tiff.get(), file.size()), largest_ratio(compression)))
        return *refused;
    const std::vector<std::uint8_t> icc = icc_profile(tiff.get());

    const bool grey = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
    const bool rgb = photometric == PHOTOMETRIC_RGB;
    const bool cmyk = photometric == PHOTOMETRIC_SEPARATED && inkset == INKSET_CMYK && shape.spp >= 4 &&
                      shape.format != SAMPLEFORMAT_IEEEFP;
    const bool lab = (photometric == PHOTOMETRIC_CIELAB || photometric == PHOTOMETRIC_ICCLAB) && shape.spp >= 3 &&
                     (shape.bits == 8 || shape.bits == 16) && shape.format != SAMPLEFORMAT_IEEEFP;
    const bool enough = grey ? shape.spp >= 1 : rgb ? shape.spp >= 3 : true;
    if ((grey || rgb || cmyk || lab) && enough && tiff_samples::readable(shape, TIFFIsTiled(tiff.get()))) {
        auto bytes = tiff_samples::read(tiff.get(), shape);
        if (!bytes) return decode_failure(failure_text(memory, bytes.error().c_str()));
        const tiff_samples::Samples samples(*bytes, shape);
        if (cmyk) return cmyk_image(samples, shape, icc);
        if (lab) return lab_image(samples, shape, photometric == PHOTOMETRIC_ICCLAB);
        const std::uint16_t colours = grey ? 1 : 3;
        const bool alpha = shape.spp > colours && extra_is_alpha(tiff.get());
        image::Image out = tiff_samples::plain_image(samples, shape, grey, alpha, photometric == PHOTOMETRIC_MINISWHITE);
        colour::icc_to_srgb(out, icc);
        return out;
    }

    // Palettes, YCbCr, fewer than 8 bits and the rest: libtiff's RGBA reader.
    char message[1024] = "";
    if (!TIFFRGBAImageOK(tiff.get(), message)) return setup_failure(message);
    TIFFRGBAImage reader{};
    if (!TIFFRGBAImageBegin(&reader, tiff.get(), 0, message)) return setup_failure(message);
    // Rows as stored: the Exif orientation is applied afterwards, like for every format.
    reader.req_orientation = reader.orientation;
    // Each packed pixel holds red, green, blue and alpha from its lowest byte up: on a
    // little-endian machine the raster is 8-bit RGBA as it stands.
    static_assert(std::endian::native == std::endian::little);
    image::Image out = image::Image::blank(shape.width, shape.height, image::Layout::Rgba8);
    auto* raster = reinterpret_cast<std::uint32_t*>(out.as<std::uint8_t>().data());
    const int ok = TIFFRGBAImageGet(&reader, raster, shape.width, shape.height);
    TIFFRGBAImageEnd(&reader);
    if (!ok) return decode_failure(failure_text(memory, "could not read the image data"));
    colour::icc_to_srgb(out, icc);
    return out;
}

}  // namespace vantrel_core::photo::codecs
