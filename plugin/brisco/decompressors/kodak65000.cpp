/*
 * Decodes rows of difference-coded samples and maps each through a lookup curve. A row is handled
 * in blocks of at most 256 pixels: first the code lengths are unpacked, then the differences are
 * drawn from a 64-bit accumulator and added to one of two running predictors. The read position
 * runs on through all blocks and rows, while accumulator and predictors start afresh in each
 * block. Input that runs out gives an error naming the row.
 */
#include "brisco/decompressors/kodak65000.hpp"

#include "base/log.hpp"

#include <array>

namespace brisco::decompressors {

namespace {

BriscoError ends_early(std::uint64_t row) {
    return BriscoError::decoder_failed(fmt::format("DCR: compressed data ends early in row {}", row));
}

}  // namespace

BriscoResult<void> decode_kodak65000(ByteView input, const LookupTable& curve, std::uint64_t width,
                                     std::uint64_t height, PixU16& out) {
    const auto bytes = input.bytes();
    const auto entries = curve.entries();
    std::uint64_t pos = 0;
    std::array<std::uint8_t, 256> lengths{};
    for (std::uint64_t row = 0; row < height; ++row) {
        auto samples = out.row(row);
        for (std::uint64_t col = 0; col < width; col += 256) {
            // The last block of a row may be shorter: a width of 300 gives blocks of 256 and 44.
            const std::uint64_t n = std::min<std::uint64_t>(256, width - col);
            const std::uint64_t length_bytes = (n + 1) / 2;
            // pos never exceeds the input size, so the subtraction can't wrap.
            if (length_bytes > bytes.size() - pos) return std::unexpected(ends_early(row));
            for (std::uint64_t i = 0; i < n; i += 2) {
                const std::uint8_t b = bytes[pos + i / 2];
                // The low nibble belongs to the even position, the high one to the odd position
                // after it.
                lengths[i] = b & 0x0F;
                if (i + 1 < n) lengths[i + 1] = b >> 4;
            }
            pos += length_bytes;

            std::uint64_t held = 0;
            std::uint32_t count = 0;
            // Such a block starts with a single 16-bit word. For n = 44 the 22 length bytes and
            // these 2 make 24, a multiple of four.
            if (n % 8 == 4) {
                if (2 > bytes.size() - pos) return std::unexpected(ends_early(row));
                held = (std::uint64_t(bytes[pos]) << 8) | bytes[pos + 1];
                count = 16;
                pos += 2;
            }
            std::array<std::int32_t, 2> pred{0, 0};
            for (std::uint64_t i = 0; i < n; ++i) {
                const std::uint32_t len = lengths[i];
                // Lengths are at most 15, so a refill finds at most 14 bits left and the
                // accumulator holds no more than 46.
                if (count < len) {
                    if (4 > bytes.size() - pos) return std::unexpected(ends_early(row));
                    // Two big-endian 16-bit words, the first in the low half: bytes 12 34 56 78
                    // become 0x56781234. Bits are then taken from the low end.
                    const std::uint64_t word = std::uint64_t(bytes[pos + 1]) | (std::uint64_t(bytes[pos]) << 8) |
                                               (std::uint64_t(bytes[pos + 3]) << 16) |
                                               (std::uint64_t(bytes[pos + 2]) << 24);
                    held |= word << count;
                    count += 32;
                    pos += 4;
                }
                std::int32_t diff = static_cast<std::int32_t>(held & ((std::uint64_t(1) << len) - 1));
                // A leading 0 bit marks a negative difference. With len 3, raw 5 (101) stays 5,
                // and raw 2 (010) becomes 2 - 8 + 1 = -5. Length 0 means no change.
                if (len != 0 && ((diff >> (len - 1)) & 1) == 0) diff = diff - (std::int32_t(1) << len) + 1;
                held >>= len;
                count -= len;

                std::int32_t& p = pred[i & 1];
                p += diff;
                std::uint16_t sample = 0;
                if (p < 0) {
                    base::log::warn("brisco::decoders::dcr", "DCR Decoder: Found a negative pixel value {}, clamping to 0",
                                    p);
                    // The predictor itself is reset, so the following pixels at this parity build
                    // on 0. The curve isn't consulted for this sample.
                    p = 0;
                } else {
                    if (static_cast<std::uint64_t>(p) >= entries.size())
                        return std::unexpected(lookup_outside_table(static_cast<std::uint64_t>(p), entries.size()));
                    sample = entries[static_cast<std::size_t>(p)].base;
                }
                samples[col + i] = sample;
            }
        }
    }
    return {};
}

}  // namespace brisco::decompressors
