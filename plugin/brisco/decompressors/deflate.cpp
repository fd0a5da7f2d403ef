/*
 * Turns one compressed tile into rows of floats. create maps the predictor to a distance in bytes;
 * decode sizes a buffer from the window, inflates the tile into it in one call, then handles the
 * rows one at a time. Within a row the byte differences are summed before the byte planes are
 * joined into samples, since until then the planes hold differences, not values.
 */
#include "brisco/decompressors/deflate.hpp"

#include "base/half.hpp"

#include <fmt/format.h>
#include <zlib.h>

#include <bit>
#include <climits>
#include <cmath>
#include <new>
#include <vector>

namespace brisco::decompressors {
// Rebiases the exponent from 63 to 127 and lines the 16 mantissa bits up with the top of f32's 23:
// 0x3F8000 has exponent 63 and mantissa 0x8000, which gives 1.5.
float fp24_to_f32(std::uint32_t b) {
    const std::uint32_t sign = (b >> 23) & 1;
    const std::uint32_t exp = (b >> 16) & 0x7F;
    const std::uint32_t mant = b & 0xFFFF;
    float v;
    if (exp == 0) {
        // No implicit leading one here: the value is mant / 65536 x 2^-62. Nonzero results are
        // normal numbers in f32, so rebiasing the bits wouldn't do.
        v = std::ldexp(float(mant), -62 - 16);
    } else if (exp == 0x7F) {
        v = std::bit_cast<float>((std::uint32_t(0xFF) << 23) | (mant << 7));
    } else {
        v = std::bit_cast<float>(((exp - 63 + 127) << 23) | (mant << 7));
    }
    return sign ? -v : v;
}

BriscoResult<DeflateDecompressor> DeflateDecompressor::create(std::uint64_t spp, std::uint32_t predictor,
                                                              std::uint32_t bps) {
    DeflateDecompressor d;
    switch (predictor) {
    case 3: d.stride_ = spp; break;
    case 34894: d.stride_ = spp * 2; break;
    case 34895: d.stride_ = spp * 4; break;
    default: return fail(fmt::format("DeflateDecompressor: Unsupported predictor {}", predictor));
    }
    d.bps_ = bps;
    return d;
}

BriscoResult<void> DeflateDecompressor::decode(std::span<const std::uint8_t> tile,
                                               const TileWindow<float>& window) const {
    std::uint64_t bytes_per_sample = 0;
    switch (bps_) {
    case 16: bytes_per_sample = 2; break;
    case 24: bytes_per_sample = 3; break;
    case 32: bytes_per_sample = 4; break;
    default: return fail(fmt::format("DeflateDecompressor: bps {} not supported", bps_));
    }
    const std::uint64_t row_samples = window.row_len;
    const std::uint64_t row_bytes = row_samples * bytes_per_sample;
    const std::uint64_t total = row_bytes * window.rows;
    if (total == 0) return {};
    // zlib counts both buffers in uInt, so the casts below would cut a larger length.
    if (total > UINT_MAX || tile.size() > UINT_MAX) return fail("DeflateDecompressor: buffer length mismatch");

    std::vector<std::uint8_t> buf;
    try {
        buf.resize(total);
    } catch (const std::bad_alloc&) {
        return fail("DeflateDecompressor: out of memory");
    }
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return fail("DeflateDecompressor: zlib set-up failed");
    z.next_in = const_cast<Bytef*>(tile.data());
    z.avail_in = static_cast<uInt>(tile.size());
    z.next_out = buf.data();
    z.avail_out = static_cast<uInt>(total);
    // A stream cut short doesn't reach Z_STREAM_END, so the length check below refuses it.
    const int rc = inflate(&z, Z_FINISH);
    const std::string msg = z.msg ? z.msg : "";
    const uLong produced = z.total_out;
    inflateEnd(&z);
    if (rc == Z_DATA_ERROR || rc == Z_STREAM_ERROR || rc == Z_MEM_ERROR)
        return fail(msg.empty() ? std::string(zError(rc)) : msg);
    // The tile must inflate to exactly its window; a longer stream stops with no room left.
    if (rc != Z_STREAM_END || produced != total) return fail("DeflateDecompressor: buffer length mismatch");

    const std::uint64_t stride = stride_;
    for (std::uint64_t r = 0; r < window.rows; ++r) {
        std::uint8_t* b = buf.data() + r * row_bytes;
        // The sum wraps modulo 256 and runs on across plane boundaries: with stride 1, the bytes
        // 10, 5, 250 become 10, 15, 9. A row's first `stride` bytes are stored as they are.
        for (std::uint64_t i = stride; i < row_bytes; ++i) b[i] = std::uint8_t(b[i] + b[i - stride]);
        auto out = window.row(r);
        for (std::uint64_t j = 0; j < row_samples; ++j) {
            switch (bytes_per_sample) {
            case 2: {
                // Planes run from the most significant byte down: a row of two samples stored as
                // 3C 40 00 00 gives 0x3C00 and 0x4000.
                const std::uint16_t h = std::uint16_t((b[j] << 8) | b[row_samples + j]);
                out[j] = base::half_to_float(h);
                break;
            }
            case 3: {
                const std::uint32_t v =
                    (std::uint32_t(b[j]) << 16) | (std::uint32_t(b[row_samples + j]) << 8) | b[2 * row_samples + j];
                out[j] = fp24_to_f32(v);
                break;
            }
            default: {
                const std::uint32_t v = (std::uint32_t(b[j]) << 24) | (std::uint32_t(b[row_samples + j]) << 16) |
                                        (std::uint32_t(b[2 * row_samples + j]) << 8) | b[3 * row_samples + j];
                out[j] = std::bit_cast<float>(v);
            }
            }
        }
    }
    return {};
}

}  // namespace brisco::decompressors
