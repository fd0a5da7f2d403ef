// TIFF through libtiff over the file in memory. 8-bit, 16-bit and float images of grey or RGB
// samples (interleaved) keep their samples; everything else goes through libtiff's RGBA reader.
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/photo/codecs.hpp"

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

// Interleaved rows of `bytes_per_pixel` bytes from strips or tiles into `out`.
bool read_pixels(TIFF* tiff, std::uint32_t width, std::uint32_t height, std::size_t bytes_per_pixel, std::uint8_t* out) {
    const std::size_t stride = width * bytes_per_pixel;
    if (!TIFFIsTiled(tiff)) {
        if (static_cast<std::uint64_t>(TIFFScanlineSize64(tiff)) != stride) return false;
        for (std::uint32_t y = 0; y < height; ++y)
            if (TIFFReadScanline(tiff, out + y * stride, y, 0) < 0) return false;
        return true;
    }
    std::uint32_t tw = 0, th = 0;
    TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tw);
    TIFFGetField(tiff, TIFFTAG_TILELENGTH, &th);
    if (tw == 0 || th == 0) return false;
    const std::size_t tile_stride = tw * bytes_per_pixel;
    if (static_cast<std::uint64_t>(TIFFTileSize64(tiff)) != tile_stride * th) return false;
    std::vector<std::uint8_t> tile(tile_stride * th);
    for (std::uint32_t ty = 0; ty < height; ty += th)
        for (std::uint32_t tx = 0; tx < width; tx += tw) {
            if (TIFFReadTile(tiff, tile.data(), tx, ty, 0, 0) < 0) return false;
            const std::uint32_t w = std::min(tw, width - tx), h = std::min(th, height - ty);
            for (std::uint32_t y = 0; y < h; ++y)
                std::memcpy(out + (ty + y) * stride + tx * bytes_per_pixel, tile.data() + y * tile_stride, w * bytes_per_pixel);
        }
    return true;
}

image::Layout sample_layout(std::uint16_t spp, std::uint16_t bits, bool floats) {
    using image::Layout;
    if (floats) return spp == 2 || spp == 4 ? Layout::RgbaF32 : Layout::RgbF32;
    const bool sixteen = bits == 16;
    switch (spp) {
        case 1: return sixteen ? Layout::Grey16 : Layout::Grey8;
        case 2: return sixteen ? Layout::GreyAlpha16 : Layout::GreyAlpha8;
        case 3: return sixteen ? Layout::Rgb16 : Layout::Rgb8;
        default: return sixteen ? Layout::Rgba16 : Layout::Rgba8;
    }
}

// Grey floats spread to RGB (with their alpha), as the image layouts have no float grey.
std::vector<float> spread_grey(const std::vector<float>& in, std::uint16_t spp) {
    const std::size_t pixels = in.size() / spp;
    const std::size_t out_channels = spp == 1 ? 3 : 4;
    std::vector<float> out(pixels * out_channels);
    for (std::size_t i = 0; i < pixels; ++i) {
        for (int c = 0; c < 3; ++c) out[i * out_channels + c] = in[i * spp];
        if (spp == 2) out[i * 4 + 3] = in[i * 2 + 1];
    }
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

    std::uint32_t width = 0, height = 0;
    std::uint16_t spp = 1, bps = 1, format = SAMPLEFORMAT_UINT, photometric = 0, planar = PLANARCONFIG_CONTIG;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric);
    if (auto refused = refuse_size(width, height)) return *refused;
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_COMPRESSION, &compression);
    if (auto refused = refuse_unfillable("TIFF image", width, height, stored_bytes(tiff.get(), height, spp, planar),
                                         held_data_bytes(tiff.get(), file.size()), largest_ratio(compression)))
        return *refused;

    const bool eight = bps == 8 && format == SAMPLEFORMAT_UINT;
    const bool sixteen = bps == 16 && format == SAMPLEFORMAT_UINT;
    const bool floats = bps == 32 && format == SAMPLEFORMAT_IEEEFP;
    const bool plain = (photometric == PHOTOMETRIC_MINISBLACK && (spp == 1 || spp == 2)) ||
                       (photometric == PHOTOMETRIC_RGB && (spp == 3 || spp == 4));
    if ((eight || sixteen || floats) && plain && planar == PLANARCONFIG_CONTIG) {
        const std::size_t pixels = std::size_t{width} * height;
        if (eight) {
            image::Image out = image::Image::blank(width, height, sample_layout(spp, bps, false));
            if (!read_pixels(tiff.get(), width, height, spp, out.as<std::uint8_t>().data()))
                return decode_failure(failure_text(memory, "could not read the image data"));
            return out;
        }
        if (sixteen) {
            image::Image out = image::Image::blank(width, height, sample_layout(spp, bps, false));
            auto& samples = out.as<std::uint16_t>();
            if (!read_pixels(tiff.get(), width, height, spp * 2u, reinterpret_cast<std::uint8_t*>(samples.data())))
                return decode_failure(failure_text(memory, "could not read the image data"));
            return out;
        }
        std::vector<float> samples(pixels * spp);
        if (!read_pixels(tiff.get(), width, height, spp * 4u, reinterpret_cast<std::uint8_t*>(samples.data())))
            return decode_failure(failure_text(memory, "could not read the image data"));
        image::Image out;
        out.width = width;
        out.height = height;
        out.layout = sample_layout(spp, bps, true);
        out.samples = spp <= 2 ? spread_grey(samples, spp) : std::move(samples);
        return out;
    }

    char message[1024] = "";
    if (!TIFFRGBAImageOK(tiff.get(), message)) return setup_failure(message);
    TIFFRGBAImage reader{};
    if (!TIFFRGBAImageBegin(&reader, tiff.get(), 0, message)) return setup_failure(message);
    // Rows as stored: the Exif orientation is applied afterwards, like for every format.
    reader.req_orientation = reader.orientation;
    std::vector<std::uint32_t> raster(std::size_t{width} * height);
    const int ok = TIFFRGBAImageGet(&reader, raster.data(), width, height);
    TIFFRGBAImageEnd(&reader);
    if (!ok) return decode_failure(failure_text(memory, "could not read the image data"));
    image::Image out = image::Image::blank(width, height, image::Layout::Rgba8);
    auto& samples = out.as<std::uint8_t>();
    for (std::size_t i = 0; i < raster.size(); ++i) {
        const std::uint32_t p = raster[i];
        samples[i * 4 + 0] = static_cast<std::uint8_t>(TIFFGetR(p));
        samples[i * 4 + 1] = static_cast<std::uint8_t>(TIFFGetG(p));
        samples[i * 4 + 2] = static_cast<std::uint8_t>(TIFFGetB(p));
        samples[i * 4 + 3] = static_cast<std::uint8_t>(TIFFGetA(p));
    }
    return out;
}

}  // namespace vantrel_core::photo::codecs
