/*
 * Rebuilds sensor samples from a bit stream of differences. decompress_v1 walks the columns from
 * the last to the first and adds each result of difference to one sum that is never reset, so a
 * single wrong code shifts all samples after it and the work can't be split by row or column.
 */
#include "brisco/decompressors/arw_v1.hpp"

#include "brisco/decompressors/parallel.hpp"
#include "brisco/decompressors/pumps.hpp"

#include <bit>

namespace brisco::arw {
namespace {

// The next difference of the stream.
std::expected<std::int32_t, BriscoError> difference(BitPumpMsb& pump) {
    // The prefix gives the bit count n of the value that follows: 11 means 1, 10 means 2, 010
    // means 3, and 011 is a complete code for difference 0.
    auto code = pump.get(2);
    if (!code) return std::unexpected(code.error());
    std::uint32_t n = 0;
    switch (*code) {
    case 3: n = 1; break;
    case 2: n = 2; break;
    case 1: {
        auto b = pump.get(1);
        if (!b) return std::unexpected(b.error());
        if (*b) return 0;
        n = 3;
        break;
    }
    default: {
        // Zeros before the next 1 in a 13-bit look-ahead give the length.
        if (auto r = pump.fill(13); !r) return std::unexpected(r.error());
        const std::uint32_t ahead = pump.peek(13);
        // The look-ahead sits in the low 13 bits of a 32-bit word, hence the 19 taken off. Bits
        // 0010000000000 give z = 2, skip 3 bits and make n = 6; 13 zeros give n = 17.
        const std::uint32_t z = ahead == 0 ? 13 : static_cast<std::uint32_t>(std::countl_zero(ahead)) - 19;
        pump.skip(z + 1 < 13 ? z + 1 : 13);
        n = z + 4;
    }
    }
    auto v = pump.get(n);
    if (!v) return std::unexpected(v.error());
    // A leading 1 marks a positive value, a leading 0 a negative one. With n = 3, bits 101 are 5
    // and bits 010 are 2 - 7 = -5. n is at least 1 here, so the shift is valid.
    if (*v >> (n - 1)) return static_cast<std::int32_t>(*v);
    return static_cast<std::int32_t>(*v) - static_cast<std::int32_t>((1u << n) - 1);
}

}  // namespace

BriscoResult<PixU16> decompress_v1(ByteView input, std::uint64_t w, std::uint64_t h, bool dummy) {
    if (dummy) return parallel_detail::reserved<std::uint16_t>(w, h);
    auto out = parallel_detail::zeroed<std::uint16_t>(w, h);
    if (!out) return out;
    // Without this test a height of 0 would still enter the row loop, turn row 0 into row 1 and
    // write outside the array.
    if (h > 0) {
        BitPumpMsb pump(input.bytes());
        std::uint32_t sum = 0;  // wraps like the 32-bit running sum it is
        for (std::uint64_t col = w; col-- > 0;) {
            for (std::uint64_t row = 0; row < h + 1; row += 2) {
                // The bound h + 1 lets row reach h, where the walk turns to the odd rows: h = 4
                // gives 0, 2, 1, 3.
                if (row == h) row = 1;
                auto d = difference(pump);
                if (!d) return std::unexpected(d.error());
                sum += static_cast<std::uint32_t>(*d);
                out->at(row, col) = static_cast<std::uint16_t>(sum);
            }
        }
    }
    out->initialized = true;
    return out;
}

}  // namespace brisco::arw
