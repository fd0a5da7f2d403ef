// The size of image a file's header claims, read before any decoder sees the file by the
// reference libraries (libjpeg, libtiff) and the PNG, WebP, BMP and GIF headers. A valid frame may be
// huge on very little data (a flat arithmetic-coded JPEG opens at any size, as its decoder must):
// a target tells the guard what a whole decode of the claim would give (claim_frame), so that an
// input claiming more than the fuzzers follow ends without a finding where a valid photo that
// large would go on, and every other claim, forged or not, runs under the tripwires.
#pragma once

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>

#include <jpeglib.h>
#include <tiffio.h>

#include "fuzz_support/guard.hpp"

namespace vantrel::fuzz {
namespace claimed_detail {

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] inline void on_jpeg_error(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }
inline void on_jpeg_message(j_common_ptr) {}

// Four samples a pixel (RGBA, the widest layout a decoder gives) of the frame's sample size.
inline std::uint64_t output_bytes(std::uint64_t pixels, unsigned bits_per_sample) {
    return pixels * 4 * (bits_per_sample > 16 ? 4 : bits_per_sample > 8 ? 2 : 1);
}

// The frame's output as libjpeg reads its header. Only trivially destructible locals: libjpeg's
// errors jump out of it.
inline std::uint64_t jpeg_output(std::span<const std::uint8_t> bytes) {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = on_jpeg_error;
    errors.manager.output_message = on_jpeg_message;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return 0;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    std::uint64_t bytes_out = 0;
    if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK)
        bytes_out = output_bytes(std::uint64_t{info.image_width} * info.image_height,
                                 static_cast<unsigned>(info.data_precision));
    jpeg_destroy_decompress(&info);
    return bytes_out;
}

struct Memory {
    std::span<const std::uint8_t> bytes;
    toff_t at = 0;
};

inline tsize_t tiff_read(thandle_t h, tdata_t to, tsize_t n) {
    auto* m = static_cast<Memory*>(h);
    if (n < 0 || m->at >= m->bytes.size()) return 0;
    const auto count = static_cast<tsize_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(n), m->bytes.size() - m->at));
    std::memcpy(to, m->bytes.data() + m->at, static_cast<std::size_t>(count));
    m->at += static_cast<toff_t>(count);
    return count;
}
inline tsize_t tiff_write(thandle_t, tdata_t, tsize_t) { return 0; }
inline toff_t tiff_seek(thandle_t h, toff_t off, int whence) {
    auto* m = static_cast<Memory*>(h);
    const toff_t base = whence == SEEK_CUR ? m->at : whence == SEEK_END ? m->bytes.size() : 0;
    m->at = base + off;
    return m->at;
}
inline int tiff_close(thandle_t) { return 0; }
inline toff_t tiff_size(thandle_t h) { return static_cast<Memory*>(h)->bytes.size(); }
inline int tiff_map(thandle_t, tdata_t*, toff_t*) { return 0; }
inline void tiff_unmap(thandle_t, tdata_t, toff_t) {}
inline int tiff_quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// The first page's output as libtiff reads its directory; its messages kept to this open.
inline std::uint64_t tiff_output(std::span<const std::uint8_t> bytes) {
    Memory memory{bytes};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, tiff_quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tiff_quiet, nullptr);
    TIFF* tiff = TIFFClientOpenExt("claimed", "rm", &memory, tiff_read, tiff_write, tiff_seek, tiff_close, tiff_size, tiff_map,
                                   tiff_unmap, options);
    TIFFOpenOptionsFree(options);
    if (!tiff) return 0;
    std::uint32_t width = 0, height = 0;
    std::uint16_t bits = 8;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFClose(tiff);
    return output_bytes(std::uint64_t{width} * height, bits);
}

inline std::uint32_t le(std::span<const std::uint8_t> b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
    return v;
}

// WebP's canvas: the extended header's, else the lossless or lossy bitstream's.
inline std::uint64_t webp_pixels(std::span<const std::uint8_t> b) {
    if (b.size() < 30 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WEBP", 4)) return 0;
    if (!std::memcmp(b.data() + 12, "VP8X", 4)) return std::uint64_t{le(b, 24, 3) + 1} * (le(b, 27, 3) + 1);
    if (!std::memcmp(b.data() + 12, "VP8L", 4)) {
        const std::uint32_t bits = le(b, 21, 4);
        return std::uint64_t{(bits & 0x3FFF) + 1} * ((bits >> 14 & 0x3FFF) + 1);
    }
    if (!std::memcmp(b.data() + 12, "VP8 ", 4)) return std::uint64_t{le(b, 26, 2) & 0x3FFF} * (le(b, 28, 2) & 0x3FFF);
    return 0;
}

// PNG's IHDR: its sides and its bit depth.
inline std::uint64_t png_output(std::span<const std::uint8_t> b) {
    if (b.size() < 25 || std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) || std::memcmp(b.data() + 12, "IHDR", 4)) return 0;
    const auto be = [&](std::size_t at) {
        return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
    };
    return output_bytes(std::uint64_t{be(16)} * be(20), b[24]);
}

// BMP's info header: 16-bit sides in the old core header, signed 32-bit ones in the others.
inline std::uint64_t bmp_pixels(std::span<const std::uint8_t> b) {
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return 0;
    if (le(b, 14, 4) == 12) return std::uint64_t{le(b, 18, 2)} * le(b, 20, 2);
    const auto height = static_cast<std::int32_t>(le(b, 22, 4));
    return std::uint64_t{le(b, 18, 4)} * (height < 0 ? 0u - static_cast<std::uint32_t>(height) : static_cast<std::uint32_t>(height));
}

// GIF's logical screen.
inline std::uint64_t gif_pixels(std::span<const std::uint8_t> b) {
    if (b.size() < 10 || (std::memcmp(b.data(), "GIF87a", 6) && std::memcmp(b.data(), "GIF89a", 6))) return 0;
    return std::uint64_t{le(b, 6, 2)} * le(b, 8, 2);
}

}  // namespace claimed_detail

// The output a whole decode of the frame the file's header claims would give, in whichever of
// the formats it parses as (the largest); 0 when none.
inline std::uint64_t claimed_output_bytes(std::span<const std::uint8_t> bytes) {
    using namespace claimed_detail;
    std::uint64_t out = std::max({jpeg_output(bytes), output_bytes(webp_pixels(bytes), 8), output_bytes(bmp_pixels(bytes), 8),
                                  output_bytes(gif_pixels(bytes), 8), png_output(bytes)});
    if (bytes.size() >= 8 && (!std::memcmp(bytes.data(), "II", 2) || !std::memcmp(bytes.data(), "MM", 2)))
        out = std::max(out, tiff_output(bytes));
    return out;
}

// The largest output of the JPEG streams a container holds anywhere in its bytes (a RAW file's
// previews and tiles), the first 16 of them: their frames are claims as much as the file's own.
inline std::uint64_t embedded_jpeg_output(std::span<const std::uint8_t> bytes) {
    std::uint64_t out = 0;
    int streams = 0;
    for (std::size_t at = 0; at + 3 <= bytes.size() && streams < 16;) {
        const auto* ff = static_cast<const std::uint8_t*>(std::memchr(bytes.data() + at, 0xFF, bytes.size() - at));
        if (!ff) break;
        at = static_cast<std::size_t>(ff - bytes.data());
        if (at + 3 <= bytes.size() && bytes[at + 1] == 0xD8 && bytes[at + 2] == 0xFF) {
            out = std::max(out, claimed_detail::jpeg_output(bytes.subspan(at)));
            ++streams;
        }
        ++at;
    }
    return out;
}

// Tells the guard what the input claims, before a decoder sees it.
inline void claim_frame(std::span<const std::uint8_t> bytes) { claim_output(claimed_output_bytes(bytes)); }

}  // namespace vantrel::fuzz
