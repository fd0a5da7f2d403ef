/*
 * Three independent encoders that turn plain sample arrays into compressed byte vectors held in
 * memory. They share no state, and each reads its samples row by row without gaps, so the span
 * must cover the whole of the stated dimensions. The JPEG XL and deflate writers throw
 * std::runtime_error on the library failures they check for, while the JPEG writer leaves errors
 * to libjpeg's standard handler.
 */
#include "codec_fixtures.hpp"

#include "base/half.hpp"

#include <jxl/encode.h>
#include <jxl/encode_cxx.h>
#include <zlib.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <stdexcept>

extern "C" {
#include <jpeglib.h>
}

namespace codec_fixtures {

std::vector<std::uint8_t> encode_jpeg(std::span<const std::uint8_t> samples, std::uint32_t width,
                                      std::uint32_t height, std::uint32_t components) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error manager must be in place before jpeg_create_compress, which already reports
    // through it. Its standard handler ends the process on a fatal error.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    // Given a null buffer and size 0, libjpeg allocates and grows the buffer itself. Pointer and
    // length are final only after jpeg_finish_compress.
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = width;
    c.image_height = height;
    c.input_components = int(components);
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space, so that is set first. They also reset the
    // quantisation tables, so the quality comes after.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + std::size_t(c.next_scanline) * width * components);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<std::uint8_t> out(mem, mem + size);
    jpeg_destroy_compress(&c);
    // Destroying the compressor does not release the memory destination's buffer; it belongs to
    // the caller and is freed once copied.
    std::free(mem);
    return out;
}

std::vector<std::uint8_t> encode_jxl(std::span<const std::uint16_t> samples, std::uint32_t width,
                                     std::uint32_t height, std::uint32_t channels, std::uint32_t bits) {
    auto enc = JxlEncoderMake(nullptr);
    JxlBasicInfo info;
    JxlEncoderInitBasicInfo(&info);
    info.xsize = width;
    info.ysize = height;
    info.bits_per_sample = bits;
    info.num_color_channels = channels;
    // Keeps libjxl from converting to its own XYB colour space, which lossless coding does not
    // allow.
    info.uses_original_profile = JXL_TRUE;
    if (JxlEncoderSetBasicInfo(enc.get(), &info) != JXL_ENC_SUCCESS) throw std::runtime_error("jxl basic info");
    JxlColorEncoding colour;
    JxlColorEncodingSetToLinearSRGB(&colour, channels == 1);
    JxlEncoderSetColorEncoding(enc.get(), &colour);
    JxlEncoderFrameSettings* fs = JxlEncoderFrameSettingsCreate(enc.get(), nullptr);
    JxlEncoderSetFrameLossless(fs, JXL_TRUE);
    JxlEncoderFrameSettingsSetOption(fs, JXL_ENC_FRAME_SETTING_EFFORT, 1);
    // The samples arrive in 16 bits at either depth: for 8 bits each is narrowed to a byte,
    // otherwise their memory is passed as it lies, hence the native byte order.
    JxlPixelFormat format{channels, bits == 8 ? JXL_TYPE_UINT8 : JXL_TYPE_UINT16, JXL_NATIVE_ENDIAN, 0};
    std::vector<std::uint8_t> pixels;
    if (bits == 8)
        for (auto s : samples) pixels.push_back(std::uint8_t(s));
    else
        pixels.assign(reinterpret_cast<const std::uint8_t*>(samples.data()),
                      reinterpret_cast<const std::uint8_t*>(samples.data() + samples.size()));
    if (JxlEncoderAddImageFrame(fs, &format, pixels.data(), pixels.size()) != JXL_ENC_SUCCESS)
        throw std::runtime_error("jxl frame");
    JxlEncoderCloseInput(enc.get());
    std::vector<std::uint8_t> out(4096);
    std::uint8_t* next = out.data();
    std::size_t avail = out.size();
    for (;;) {
        const JxlEncoderStatus s = JxlEncoderProcessOutput(enc.get(), &next, &avail);
        if (s == JXL_ENC_SUCCESS) break;
        if (s != JXL_ENC_NEED_MORE_OUTPUT) throw std::runtime_error("jxl encode");
        // The resize can move the buffer, so the write position is kept as an offset and the
        // pointer rebuilt from it.
        const std::size_t used = std::size_t(next - out.data());
        out.resize(out.size() * 2);
        next = out.data() + used;
        avail = out.size() - used;
    }
    out.resize(std::size_t(next - out.data()));
    return out;
}

std::vector<std::uint8_t> encode_float_deflate(std::span<const float> samples, std::uint64_t row_len,
                                               std::uint64_t rows, std::uint32_t bps, std::uint64_t stride) {
    const std::uint64_t n = bps / 8;
    std::vector<std::uint8_t> raw(row_len * rows * n);
    for (std::uint64_t r = 0; r < rows; ++r) {
        std::uint8_t* b = raw.data() + r * row_len * n;
        for (std::uint64_t j = 0; j < row_len; ++j) {
            const float f = samples[r * row_len + j];
            std::uint32_t v = 0;
            if (n == 2) v = base::float_to_half(f);
            else if (n == 4) v = std::bit_cast<std::uint32_t>(f);
            else {
                // 24-bit: sign, 7-bit exponent (bias 63), top 16 mantissa bits; normal values only.
                const std::uint32_t u = std::bit_cast<std::uint32_t>(f);
                const std::uint32_t e = (u >> 23) & 0xFF;
                // For 1.0f the exponent 127 becomes 63, giving 0x3F0000; -2.0f gives 0xC00000.
                // Zero keeps just its sign, since rebiasing its exponent of 0 would underflow.
                v = ((u >> 31) << 23) | (f == 0 ? 0 : ((e - 127 + 63) << 16) | ((u >> 7) & 0xFFFF));
            }
            // Most significant bytes of the row come first: with row_len 3 and n 2, value 1 goes
            // to bytes 1 and 4.
            for (std::uint64_t k = 0; k < n; ++k) b[k * row_len + j] = std::uint8_t(v >> (8 * (n - 1 - k)));
        }
        // Runs backwards so that b[i - stride] is still the undifferenced byte. With stride 1, 10
        // 12 15 becomes 10 2 3.
        for (std::uint64_t i = row_len * n; i-- > stride;) b[i] = std::uint8_t(b[i] - b[i - stride]);
    }
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<std::uint8_t> out(size);
    if (compress(out.data(), &size, raw.data(), uLong(raw.size())) != Z_OK) throw std::runtime_error("deflate");
    out.resize(size);
    return out;
}

}  // namespace codec_fixtures
