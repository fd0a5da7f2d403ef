/*
 * Turns packed sample bytes into u16 or float samples by picking a layout type from the bit count
 * and byte order, then running one of three drivers (strip, row or tile) over it. Each driver
 * works out the bytes it needs, refuses a shorter input, and hands every row to convert_row with
 * its exact starting bit, as rows follow each other without padding. Whole groups go through the
 * layout's convert(), and what is left, or a row starting inside a byte, goes through read_stream.
 * Integer widths without a layout use read_stream alone. No state is kept between calls, so rows,
 * strips and tiles can be decoded in any order.
 */
#include "brisco/decompressors/packed.hpp"

#include "brisco/decompressors/pumps.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace brisco::packed {
namespace {

// Cap for byte counts and bit positions, and also the one row number whose successor wraps to 0,
// which the row forms test for.
constexpr std::uint64_t SATURATED = std::numeric_limits<std::uint64_t>::max();

// n x w x bits / 8 rounded down or up; a product beyond 64 bits saturates (no input is that long).
std::uint64_t bit_bytes(std::uint64_t n, std::uint64_t w, std::uint64_t bits, bool round_up) {
    // The cast on the first factor makes the whole product 128 bits wide; in 64 bits a huge size
    // could wrap to a small one and pass the length check.
    unsigned __int128 b = static_cast<unsigned __int128>(n) * w * bits;
    // Five samples of 10 bits are 50 bits: 7 bytes rounded up, 6 rounded down. The drivers round
    // up, so the byte holding a row's last bits is counted.
    unsigned __int128 bytes = b / 8 + (round_up && b % 8 != 0 ? 1 : 0);
    return bytes > SATURATED ? SATURATED : static_cast<std::uint64_t>(bytes);
}

// Both numbers are bytes, the input's size first.
std::string too_short(const char* name, std::uint64_t have, std::uint64_t need) {
    return fmt::format("{}(): buffer too short ({} < {})", name, have, need);
}

// Layouts: g input bytes give m samples; convert() handles `groups` whole groups.
struct U8 {
    static constexpr const char* name = "unpack_8bit";
    static constexpr std::uint64_t bits = 8, g = 1, m = 1;
    using Out = std::uint16_t;
    // Values are widened without scaling, so 255 stays 255.
    static void convert(const std::uint8_t* in, Out* out, std::uint64_t groups) {
        for (std::uint64_t i = 0; i < groups; ++i) out[i] = in[i];
    }
};

// Four 10-bit samples fill 40 bits, so a group ends on a byte. Bytes 12 34 56 78 9A (hex) give 72,
// 837, 414 and 154: each sample takes the low bits its predecessor left in a byte and the high
// bits of the next one.
struct U10be {
    static constexpr const char* name = "unpack_10be";
    static constexpr std::uint64_t bits = 10, g = 5, m = 4;
    using Out = std::uint16_t;
    static void convert(const std::uint8_t* in, Out* out, std::uint64_t groups) {
        for (std::uint64_t i = 0; i < groups; ++i, in += 5, out += 4) {
            const unsigned b0 = in[0], b1 = in[1], b2 = in[2], b3 = in[3], b4 = in[4];
            out[0] = static_cast<Out>(b0 << 2 | b1 >> 6);
            out[1] = static_cast<Out>((b1 & 0x3F) << 4 | b2 >> 4);
            out[2] = static_cast<Out>((b2 & 0x0F) << 6 | b3 >> 2);
            out[3] = static_cast<Out>((b3 & 0x03) << 8 | b4);
        }
    }
};

// Two samples share the middle byte, whose high half ends the first and low half begins the
// second: bytes 12 34 56 (hex) give 0x123 and 0x456.
struct U12be {
    static constexpr const char* name = "unpack_12be";
    static constexpr std::uint64_t bits = 12, g = 3, m = 2;
    using Out = std::uint16_t;
    static void convert(const std::uint8_t* in, Out* out, std::uint64_t groups) {
        for (std::uint64_t i = 0; i < groups; ++i, in += 3, out += 2) {
            const unsigned b0 = in[0], b1 = in[1], b2 = in[2];
            out[0] = static_cast<Out>(b0 << 4 | b1 >> 4);
            out[1] = static_cast<Out>((b1 & 0x0F) << 8 | b2);
        }
    }
};

struct U16be {
    static constexpr const char* name = "unpack_16be";
    static constexpr std::uint64_t bits = 16, g = 2, m = 1;
    using Out = std::uint16_t;
    static void convert(const std::uint8_t* in, Out* out, std::uint64_t groups) {
        // Built from single bytes, so neither the input's alignment nor the host's byte order
        // matters.
        for (std::uint64_t i = 0; i < groups; ++i) out[i] = static_cast<Out>(in[2 * i] << 8 | in[2 * i + 1]);
    }
};

struct U16le {
    static constexpr const char* name = "unpack_16le";
    static constexpr std::uint64_t bits = 16, g = 2, m = 1;
    using Out = std::uint16_t;
    static void convert(const std::uint8_t* in, Out* out, std::uint64_t groups) {
        if constexpr (std::endian::native == std::endian::little) {
            // The input already has the host's byte order here, so the bytes are copied as they
            // are, at any input alignment.
            std::memcpy(out, in, groups * 2);
        } else {
            for (std::uint64_t i = 0; i < groups; ++i) out[i] = static_cast<Out>(in[2 * i] | in[2 * i + 1] << 8);
        }
    }
};

template <Endian E>
struct F16 {
    static constexpr const char* name = E == Endian::Big ? "unpack_f16be" : "unpack_f16le";
    static constexpr std::uint64_t bits = 16, g = 2, m = 1;
    using Out = float;
    static void convert(const std::uint8_t* in, Out* out, std::uint64_t groups) {
        // The byte order is settled while loading; f16_to_f32 then sees the same bit pattern for
        // both orders.
        for (std::uint64_t i = 0; i < groups; ++i) out[i] = f16_to_f32(load_u16(in + 2 * i, E));
    }
};

template <Endian E>
struct F24 {
    static constexpr const char* name = E == Endian::Big ? "unpack_f24be" : "unpack_f24le";
    static constexpr std::uint64_t bits = 24, g = 3, m = 1;
    using Out = float;
    static void convert(const std::uint8_t* in, Out* out, std::uint64_t groups) {
        for (std::uint64_t i = 0; i < groups; ++i, in += 3) {
            // Either order ends with the sign in bit 23, as f24_to_f32 expects: big-endian 3F 00
            // 00 and little-endian 00 00 3F both become 0x3F0000, which is 1.0.
            const std::uint32_t v = E == Endian::Big ? (std::uint32_t(in[0]) << 16 | in[1] << 8 | in[2])
                                                     : (std::uint32_t(in[2]) << 16 | in[1] << 8 | in[0]);
            out[i] = f24_to_f32(v);
        }
    }
};

template <Endian E>
struct F32 {
    static constexpr const char* name = E == Endian::Big ? "unpack_f32be" : "unpack_f32le";
    static constexpr std::uint64_t bits = 32, g = 4, m = 1;
    using Out = float;
    // The stored bits are kept unchanged, so infinities and NaNs pass through.
    static void convert(const std::uint8_t* in, Out* out, std::uint64_t groups) {
        if (E == Endian::Little && std::endian::native == std::endian::little) {
            std::memcpy(out, in, groups * 4);
            return;
        }
        for (std::uint64_t i = 0; i < groups; ++i) out[i] = std::bit_cast<float>(load_u32(in + 4 * i, E));
    }
};

// unpack_generic_msb: one continuous most-significant-bit-first stream.
constexpr const char* GENERIC = "unpack_generic_msb";

// Reads count samples of `bits` bits from bit position `bit` on, most significant bit first, as
// the subsystem's bit pump would; fails like the pump when the input ends first.
UnpackResult read_stream(std::span<const std::uint8_t> in, std::uint64_t bit, std::uint32_t bits,
                         std::span<std::uint16_t> out) {
    // One check covers the whole request before anything is written, and in 128 bits so that a
    // large position can't wrap. The loops below rely on it: each bit of each sample lies within
    // the input.
    const unsigned __int128 end = static_cast<unsigned __int128>(bit) + static_cast<unsigned __int128>(out.size()) * bits;
    if (end > static_cast<unsigned __int128>(in.size()) * 8) return std::unexpected(bitpump_exhausted().message());
    const std::uint8_t* p = in.data();
    const std::uint64_t size = in.size();
    const std::uint32_t mask = (1u << bits) - 1;
    std::size_t i = 0;
    // 14-bit data from a byte boundary (most cameras' packed rows): seven bytes hold four samples.
    if (bits == 14 && bit % 8 == 0) {
        // Only groups complete in both output and input are taken here; up to three last samples
        // are left to the loops below.
        const std::uint64_t groups = std::min<std::uint64_t>(out.size() / 4, (size - bit / 8) / 7);
        const std::uint8_t* b = p + bit / 8;
        std::uint16_t* o = out.data();
        for (std::uint64_t g = 0; g < groups; ++g, b += 7, o += 4) {
            const unsigned b0 = b[0], b1 = b[1], b2 = b[2], b3 = b[3], b4 = b[4], b5 = b[5], b6 = b[6];
            // The 56 bits split as 8+6, 2+8+4, 4+8+2 and 6+8, most significant part first.
            o[0] = static_cast<std::uint16_t>(b0 << 6 | b1 >> 2);
            o[1] = static_cast<std::uint16_t>((b1 & 0x03) << 12 | b2 << 4 | b3 >> 4);
            o[2] = static_cast<std::uint16_t>((b3 & 0x0F) << 10 | b4 << 2 | b5 >> 6);
            o[3] = static_cast<std::uint16_t>((b5 & 0x3F) << 8 | b6);
        }
        // A group is 56 bits, so the position is on a byte again when the loops below take over.
        i = groups * 4;
        bit += groups * 4 * 14;
    }
    // Three bytes hold any sample of up to 15 bits with its leading bit offset of up to 7.
    for (; i < out.size() && bit / 8 + 3 <= size; ++i, bit += bits) {
        const std::uint8_t* b = p + bit / 8;
        const std::uint32_t v = std::uint32_t(b[0]) << 16 | std::uint32_t(b[1]) << 8 | b[2];
        // The shift drops the bits after the sample and the mask those before it. For a 12-bit
        // sample at bit 12, the window starts at byte 1 with 4 leading bits, so the shift is 24 -
        // 12 - 4 = 8. The largest case, 15 bits at offset 7, still leaves a shift of 2.
        out[i] = static_cast<std::uint16_t>((v >> (24 - bits - bit % 8)) & mask);
    }
    // Near the end of the input the three-byte window would run past it, so absent bytes count as
    // zero. They never reach a sample: in five bytes of 10-bit data the last sample starts at bit
    // 30, its window is bytes 3, 4 and a zero, and the shift of 24 - 10 - 6 = 8 removes the zero.
    for (; i < out.size(); ++i, bit += bits) {
        std::uint32_t v = 0;
        for (std::uint64_t k = 0; k < 3; ++k) v = v << 8 | (bit / 8 + k < size ? p[bit / 8 + k] : 0);
        out[i] = static_cast<std::uint16_t>((v >> (24 - bits - bit % 8)) & mask);
    }
    return {};
}

// Converts the row that starts at input bit `bit`: whole groups where the row starts on a byte,
// and the stream reader for the rest. The 10- and 12-bit layouts are that same most-significant-
// bit-first stream, so rows of any width, starting inside a byte or ending inside a group,
// decode every sample. The caller has checked that the input holds the row.
template <class L>
void convert_row(std::span<const std::uint8_t> in, std::uint64_t bit, std::span<typename L::Out> out) {
    std::uint64_t done = 0;
    if (bit % 8 == 0) {
        const std::uint64_t offset = bit / 8;
        const std::uint64_t avail = offset < in.size() ? in.size() - offset : 0;
        // Limited by both sides, so convert() neither writes past the row nor reads past the
        // input. A row of five 10-bit samples gets one group of four here, and its fifth sample is
        // read from bit 40 below.
        const std::uint64_t groups = std::min<std::uint64_t>(out.size() / L::m, avail / L::g);
        if (groups) L::convert(in.data() + offset, out.data(), groups);
        done = groups * L::m;
    }
    // Layouts of whole bytes have one sample per group and rows that always start on a byte, so
    // the groups above finish them. Leaving this branch out at compile time also keeps the float
    // layouts away from read_stream, which writes u16 only.
    if constexpr (L::bits % 8 != 0) {
        if (done < out.size()) (void)read_stream(in, bit + done * L::bits, L::bits, out.subspan(done));
    }
}

// Bit position of row i of width w.
inline std::uint64_t row_bit(std::uint64_t i, std::uint64_t w, std::uint64_t bits) {
    // Rows may start inside a byte: with three 10-bit samples per row, row 1 starts at bit 30.
    const unsigned __int128 b = static_cast<unsigned __int128>(i) * w * bits;
    return b > SATURATED ? SATURATED : static_cast<std::uint64_t>(b);
}

// The number of rows comes from the output, not the input: samples beyond the last whole row stay
// untouched, and surplus input bytes are ignored. A zero width is refused first because it is the
// divisor.
template <class L>
UnpackResult strip(std::span<typename L::Out> out, ByteView input, std::uint64_t w) {
    if (w == 0) return std::unexpected(fmt::format("{}(): row width is zero", L::name));
    const std::uint64_t n = out.size() / w;
    const std::uint64_t need = bit_bytes(n, w, L::bits, true);
    if (input.size() < need) return std::unexpected(too_short(L::name, input.size(), need));
    for (std::uint64_t i = 0; i < n; ++i) convert_row<L>(input.bytes(), row_bit(i, w, L::bits), out.subspan(i * w, w));
    return {};
}

// The input starts at the image's row 0, so it must reach to the end of row r, not just hold one
// row. The check counts w samples for that row, so out is expected to hold w.
template <class L>
UnpackResult row(std::span<typename L::Out> out, ByteView input, std::uint64_t r, std::uint64_t w) {
    const std::uint64_t need = bit_bytes(r + 1, w, L::bits, true);
    // For the largest r, r + 1 wraps to 0 and the needed size would be 0, so that row is refused
    // by itself.
    if (r == SATURATED || input.size() < need) return std::unexpected(too_short(L::name, input.size(), need));
    convert_row<L>(input.bytes(), row_bit(r, w, L::bits), out);
    return {};
}

// Must hold before window_row is used, which does no checks of its own. An empty window fits any
// buffer; a reversed one is refused, since its row count would wrap.
template <class T>
bool window_fits(const TileWindow<T>& win) {
    if (win.first_row > win.end_row) return false;
    if (win.end_row == win.first_row) return true;
    // One past the last sample of the last row. That row needs only row_len samples, not a full
    // stride: two rows of 20 at stride 100 need 120 samples, not 200.
    unsigned __int128 last = static_cast<unsigned __int128>(win.end_row - 1) * win.stride + win.row_len;
    return last <= win.samples.size();
}

// Here i counts from the window's first row, not from the start of the buffer.
template <class T>
std::span<T> window_row(const TileWindow<T>& win, std::uint64_t i) {
    return win.samples.subspan((win.first_row + i) * win.stride, win.row_len);
}

// Input rows are w samples apart while output rows are a stride apart. The row count comes from
// the window, so an empty window succeeds without reading a byte.
template <class L>
UnpackResult tile(const TileWindow<typename L::Out>& win, ByteView input, std::uint64_t w) {
    if (!window_fits(win)) return std::unexpected(fmt::format("{}(): tile window outside the image", L::name));
    const std::uint64_t n = win.end_row - win.first_row;
    const std::uint64_t need = bit_bytes(n, w, L::bits, true);
    if (input.size() < need) return std::unexpected(too_short(L::name, input.size(), need));
    for (std::uint64_t i = 0; i < n; ++i) convert_row<L>(input.bytes(), row_bit(i, w, L::bits), window_row(win, i));
    return {};
}

UnpackResult generic_strip(std::uint32_t bits, std::span<std::uint16_t> out, ByteView input, std::uint64_t w) {
    if (w == 0) return std::unexpected(fmt::format("{}(): row width is zero", GENERIC));
    const std::uint64_t n = out.size() / w;
    const std::uint64_t need = bit_bytes(n, w, bits, true);
    if (input.size() < need) return std::unexpected(too_short(GENERIC, input.size(), need));
    // The rows join without a gap, so one call reads them all as a single stream, and the 14-bit
    // groups can run across row ends.
    return read_stream(input.bytes(), 0, bits, out.first(n * w));
}

UnpackResult generic_row(std::uint32_t bits, std::span<std::uint16_t> out, ByteView input, std::uint64_t r,
                         std::uint64_t w) {
    const std::uint64_t need = bit_bytes(r + 1, w, bits, true);
    // The same wrap of r + 1 to 0 is ruled out here as in row().
    if (r == SATURATED || input.size() < need) return std::unexpected(too_short(GENERIC, input.size(), need));
    // The row begins at its exact bit: byte r x w x bits / 8, less the leading bits of that byte.
    return read_stream(input.bytes(), r * w * bits, bits, out);
}

UnpackResult generic_tile(std::uint32_t bits, const TileWindow<std::uint16_t>& win, ByteView input, std::uint64_t w) {
    if (!window_fits(win)) return std::unexpected(fmt::format("{}(): tile window outside the image", GENERIC));
    const std::uint64_t n = win.end_row - win.first_row;
    const std::uint64_t need = bit_bytes(n, w, bits, true);
    if (input.size() < need) return std::unexpected(too_short(GENERIC, input.size(), need));
    // The first row that fails ends the tile; the rows above it have been written by then.
    for (std::uint64_t i = 0; i < n; ++i)
        if (auto r = read_stream(input.bytes(), i * win.row_len * bits, bits, window_row(win, i)); !r) return r;
    return {};
}

UnpackResult unsupported(std::uint32_t bits) {
    return std::unexpected(fmt::format("unsupported packed compression scheme: {} bps", bits));
}
UnpackResult unsupported_f32(std::uint32_t bits) {
    return std::unexpected(fmt::format("f32: unsupported packed compression scheme: {} bps", bits));
}

// Calls f with the layout type chosen by the scheme; generic(bits) for other widths up to 15.
template <class F, class G>
UnpackResult dispatch(PackedScheme s, F&& f, G&& generic) {
    switch (s.bits) {
    case 8: return f(U8{});
    case 10: return f(U10be{});
    case 12: return f(U12be{});
    case 16: return s.endian == Endian::Big ? f(U16be{}) : f(U16le{});
    default:
        if (s.bits >= 1 && s.bits <= 15) return generic(s.bits);
        return unsupported(s.bits);
    }
}

// Floats have no generic reader, so a width other than 16, 24 or 32 is an error.
template <class F>
UnpackResult dispatch_f32(PackedScheme s, F&& f) {
    const bool big = s.endian == Endian::Big;
    switch (s.bits) {
    case 16: return big ? f(F16<Endian::Big>{}) : f(F16<Endian::Little>{});
    case 24: return big ? f(F24<Endian::Big>{}) : f(F24<Endian::Little>{});
    case 32: return big ? f(F32<Endian::Big>{}) : f(F32<Endian::Little>{});
    default: return unsupported_f32(s.bits);
    }
}

}  // namespace

// Runs the same dispatch as the unpackers with bodies that do nothing, so the answer can't differ
// from what they accept, and neither can the error text.
UnpackResult check_scheme(PackedScheme scheme) {
    return dispatch(scheme, [](auto) -> UnpackResult { return {}; }, [](std::uint32_t) -> UnpackResult { return {}; });
}

UnpackResult check_f32_scheme(PackedScheme scheme) {
    return dispatch_f32(scheme, [](auto) -> UnpackResult { return {}; });
}

// Moves the sign from bit 15 to 31, the exponent from bias 15 to bias 127 and the mantissa from 10
// to 23 bits. Every half fits a single float, so nothing is rounded.
float f16_to_f32(std::uint16_t h) {
    const std::uint32_t sign = std::uint32_t(h & 0x8000) << 16;
    const std::uint32_t e = (h >> 10) & 0x1F;
    const std::uint32_t m = h & 0x3FF;
    std::uint32_t bits = 0;
    if (e == 31) {
        // An all-ones exponent stays all ones: a zero mantissa is infinity, any other a NaN that
        // keeps its mantissa bits.
        bits = sign | 0x7F800000u | (m << 13);
    } else if (e != 0) {
        // 127 - 15 = 112: 0x3C00 has exponent 15, which becomes 127, giving 1.0.
        bits = sign | ((e + 112) << 23) | (m << 13);
    } else if (m == 0) {
        bits = sign;
    } else {
        // A subnormal half is m x 2^-24, which is a normal single float. Its highest set bit k
        // becomes the implicit one, so the exponent is k - 24 + 127 = 103 + k and the bits below k
        // move to the top of the mantissa. For m = 1, k is 0 and the result 2^-24. A zero m has no
        // such bit, so it is handled before.
        const std::uint32_t k = 31 - static_cast<std::uint32_t>(std::countl_zero(m));
        bits = sign | ((103 + k) << 23) | ((m & ((1u << k) - 1)) << (23 - k));
    }
    return std::bit_cast<float>(bits);
}

// Works like f16_to_f32 with a 7-bit exponent of bias 63 and a 16-bit mantissa. Bits above 23 of v
// are ignored.
float f24_to_f32(std::uint32_t v) {
    const std::uint32_t sign = (v & 0x800000) << 8;
    const std::uint32_t e = (v >> 16) & 0x7F;
    const std::uint32_t m = v & 0xFFFF;
    std::uint32_t bits = 0;
    if (e == 127) {
        bits = sign | 0x7F800000u | (m << 7);
    } else if (e != 0) {
        // 127 - 63 = 64: 0x3F0000 has exponent 63, which becomes 127, giving 1.0.
        bits = sign | ((e + 64) << 23) | (m << 7);
    } else if (m == 0) {
        bits = sign;
    } else {
        const std::uint32_t k = 31 - static_cast<std::uint32_t>(std::countl_zero(m));
        // A subnormal here is m x 2^-78, hence 127 - 78 = 49: m = 1 gives 2^-78.
        bits = sign | ((49 + k) << 23) | ((m & ((1u << k) - 1)) << (23 - k));
    }
    return std::bit_cast<float>(bits);
}

// The unnamed lambda parameter only carries the layout type, from which L is deduced; widths
// without a layout reach the generic form with their bit count.
UnpackResult unpack_strip(PackedScheme s, std::span<std::uint16_t> out, ByteView input, std::uint64_t w) {
    return dispatch(
        s, [&]<class L>(L) { return strip<L>(out, input, w); },
        [&](std::uint32_t bits) { return generic_strip(bits, out, input, w); });
}

UnpackResult unpack_row(PackedScheme s, std::span<std::uint16_t> out, ByteView input, std::uint64_t r,
                        std::uint64_t w) {
    return dispatch(
        s, [&]<class L>(L) { return row<L>(out, input, r, w); },
        [&](std::uint32_t bits) { return generic_row(bits, out, input, r, w); });
}

UnpackResult unpack_tile(PackedScheme s, const TileWindow<std::uint16_t>& out, ByteView input, std::uint64_t w) {
    return dispatch(
        s, [&]<class L>(L) { return tile<L>(out, input, w); },
        [&](std::uint32_t bits) { return generic_tile(bits, out, input, w); });
}

UnpackResult unpack_f32_strip(PackedScheme s, std::span<float> out, ByteView input, std::uint64_t w) {
    return dispatch_f32(s, [&]<class L>(L) { return strip<L>(out, input, w); });
}

UnpackResult unpack_f32_row(PackedScheme s, std::span<float> out, ByteView input, std::uint64_t r,
                            std::uint64_t w) {
    return dispatch_f32(s, [&]<class L>(L) { return row<L>(out, input, r, w); });
}

UnpackResult unpack_f32_tile(PackedScheme s, const TileWindow<float>& out, ByteView input, std::uint64_t w) {
    return dispatch_f32(s, [&]<class L>(L) { return tile<L>(out, input, w); });
}

namespace {

// A file may list fewer strips than the image's height calls for, so the index is checked before
// use and the error gives both numbers.
std::expected<ByteView, std::string> strip_of(std::span<const std::span<const std::uint8_t>> strips, std::uint64_t k) {
    if (k >= strips.size())
        return std::unexpected(fmt::format("strip {} of the image is missing ({} strips listed)", k, strips.size()));
    return ByteView(strips[k]);
}

}  // namespace

// The length of out decides how many rows are read, so a shorter last chunk needs only its own
// rows' bytes from the strip.
UnpackResult unpack_strip_chunk(PackedScheme s, std::span<const std::span<const std::uint8_t>> strips,
                                std::uint64_t k, std::span<std::uint16_t> out, std::uint64_t w) {
    auto input = strip_of(strips, k);
    if (!input) return std::unexpected(input.error());
    return unpack_strip(s, out, *input, w);
}

UnpackResult unpack_f32_strip_chunk(PackedScheme s, std::span<const std::span<const std::uint8_t>> strips,
                                    std::uint64_t k, std::span<float> out, std::uint64_t w) {
    auto input = strip_of(strips, k);
    if (!input) return std::unexpected(input.error());
    return unpack_f32_strip(s, out, *input, w);
}

}  // namespace brisco::packed
