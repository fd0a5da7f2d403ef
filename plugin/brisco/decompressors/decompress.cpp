/*
 * Unpacks fixed-width sensor data into 16-bit samples. An entry function checks the input length
 * first, then either gives a parallel helper a callback that decodes one row, or reads the image
 * in sequence through one bit pump. The layout structs say how G bytes become M samples; rows,
 * strided and interlaced find where a row starts, and decode_groups or decode_pairs_at applies the
 * layout there. Row callbacks share the input and only read it, so a row's start must follow from
 * its number alone.
 */
#include "brisco/decompressors/decompress.hpp"

#include "brisco/decompressors/packed.hpp"
#include "brisco/decompressors/parallel.hpp"
#include "brisco/decompressors/pumps.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace brisco {
namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;
using Bytes = std::span<const std::uint8_t>;

// Sizes stick at the 64-bit maximum instead of wrapping. A length no buffer can have then fails
// check_length, where a wrapped one could be small enough to pass.
u64 saturate(u128 v) { return v > std::numeric_limits<u64>::max() ? std::numeric_limits<u64>::max() : u64(v); }
// a x b x bits / 8, rounded up or down; saturating.
u64 bits_to_bytes(u64 a, u64 b, u64 bits, bool up) {
    // For 5 x 3 samples of 12 bits this is 180 bits, or 22.5 bytes: 23 rounded up, 22 rounded
    // down. Minimum lengths of a whole image round up; start offsets round down.
    const u128 t = u128(a) * b * bits;
    return saturate(t / 8 + (up && t % 8 ? 1 : 0));
}
u64 mul(u64 a, u64 b) { return saturate(u128(a) * b); }

BriscoResult<void> check_length(const char* name, ByteView input, u64 minimum) {
    if (input.size() < minimum)
        return std::unexpected(
            BriscoError::decoder_failed(fmt::format("{}(): buffer too short ({} < {})", name, input.size(), minimum)));
    return {};
}

// Sample layouts: G bytes of a group give M samples.
// The 12-bit pairs also give the sample that starts at byte b, or in the middle of it.
struct Le12 {
    // G and M describe a whole group, and bytes_for(k) is the number of bytes its first k samples
    // touch: 2 bytes for one sample, 3 for two.
    static constexpr u64 G = 3, M = 2;
    static constexpr u64 bytes_for(u64 k) { return (12 * k + 7) / 8; }
    static void group(const std::uint8_t* b, std::uint16_t* s) {
        // The low bits come first: bytes 12 34 56 (hex) give 0x412 and 0x563.
        s[0] = static_cast<std::uint16_t>(b[0] | (b[1] & 0x0F) << 8);
        s[1] = static_cast<std::uint16_t>(b[1] >> 4 | b[2] << 4);
    }
    static std::uint16_t sample(const std::uint8_t* b, bool mid) {
        // `mid` means the sample begins in the upper half of b[0]. Either way two bytes are read,
        // so the caller must have checked that b[1] exists.
        return static_cast<std::uint16_t>(mid ? (b[0] >> 4 | b[1] << 4) : (b[0] | (b[1] & 0x0F) << 8));
    }
};
struct Be12 {
    static constexpr u64 G = 3, M = 2;
    static constexpr u64 bytes_for(u64 k) { return (12 * k + 7) / 8; }
    static void group(const std::uint8_t* b, std::uint16_t* s) {
        // The high bits come first: bytes 12 34 56 (hex) give 0x123 and 0x456.
        s[0] = static_cast<std::uint16_t>(b[0] << 4 | b[1] >> 4);
        s[1] = static_cast<std::uint16_t>((b[1] & 0x0F) << 8 | b[2]);
    }
    static std::uint16_t sample(const std::uint8_t* b, bool mid) {
        return static_cast<std::uint16_t>(mid ? ((b[0] & 0x0F) << 8 | b[1]) : (b[0] << 4 | b[1] >> 4));
    }
};
struct Le14 {
    // Four samples of 14 bits fill 56 bits, exactly 7 bytes. Each sample takes its low bits from
    // the earlier byte.
    static constexpr u64 G = 7, M = 4;
    static constexpr u64 bytes_for(u64 k) { return (14 * k + 7) / 8; }
    static void group(const std::uint8_t* b, std::uint16_t* s) {
        s[0] = static_cast<std::uint16_t>(b[0] | (b[1] & 0x3F) << 8);
        s[1] = static_cast<std::uint16_t>(b[1] >> 6 | b[2] << 2 | (b[3] & 0x0F) << 10);
        s[2] = static_cast<std::uint16_t>(b[3] >> 4 | b[4] << 4 | (b[5] & 0x03) << 12);
        s[3] = static_cast<std::uint16_t>(b[5] >> 2 | b[6] << 6);
    }
};
struct Msb16Ten {
    static constexpr u64 G = 10, M = 8;
    // Even one sample may need a later byte of its word, so a partial group is decoded only when
    // all ten bytes are there.
    static constexpr u64 bytes_for(u64) { return G; }  // samples spread over swapped words
    static void group(const std::uint8_t* b, std::uint16_t* s) {
        // Bytes are taken in the order 1, 0, 3, 2, 5, 4, 7, 6, 9, 8 and read as one bit string
        // with the high bits first, 10 bits to a sample.
        s[0] = static_cast<std::uint16_t>(b[1] << 2 | b[0] >> 6);
        s[1] = static_cast<std::uint16_t>((b[0] & 0x3F) << 4 | b[3] >> 4);
        s[2] = static_cast<std::uint16_t>((b[3] & 0x0F) << 6 | b[2] >> 2);
        s[3] = static_cast<std::uint16_t>((b[2] & 0x03) << 8 | b[5]);
        s[4] = static_cast<std::uint16_t>(b[4] << 2 | b[7] >> 6);
        s[5] = static_cast<std::uint16_t>((b[7] & 0x3F) << 4 | b[6] >> 4);
        s[6] = static_cast<std::uint16_t>((b[6] & 0x0F) << 6 | b[9] >> 2);
        s[7] = static_cast<std::uint16_t>((b[9] & 0x03) << 8 | b[8]);
    }
};
template <class Pair>
struct Control12 {
    // Five 3-byte pairs give 10 samples from 15 bytes; the sixteenth byte is stepped over and
    // never read.
    static constexpr u64 G = 16, M = 10;
    static constexpr u64 bytes_for(u64 k) { return (12 * k + 7) / 8; }
    static void group(const std::uint8_t* b, std::uint16_t* s) {
        for (int i = 0; i < 5; ++i) Pair::group(b + 3 * i, s + 2 * i);
    }
};
// One sample per 2-byte word: s = (hi << 8 | lo) masked or shifted.
template <bool Big, unsigned Mask, unsigned Shift>
struct Word {
    static constexpr u64 G = 2, M = 1;
    static constexpr u64 bytes_for(u64 k) { return 2 * k; }
    static void group(const std::uint8_t* b, std::uint16_t* s) {
        const unsigned v = Big ? (b[0] << 8 | b[1]) : (b[1] << 8 | b[0]);
        // The shift comes before the mask. With mask 0x0FFF, the word 0x1234 gives 0x234 at shift
        // 0 and 0x123 at shift 4.
        s[0] = static_cast<std::uint16_t>((v >> Shift) & Mask);
    }
};

// Decodes row `out` from byte p of the field on: its whole groups, then a row that ends inside a
// group takes that group's first samples when the field holds their bytes, so that rows of any
// width decode every sample.
template <class L>
void decode_groups(Bytes field, u64 p, std::span<std::uint16_t> out) {
    // Besides empty fields this catches saturated offsets, and it keeps the subtractions below
    // from wrapping.
    if (p >= field.size()) return;
    // Whichever runs out first, the row or the field, limits the whole groups. Samples that can't
    // be decoded are left as they were in the row.
    const u64 n = std::min(out.size() / L::M, (field.size() - p) / L::G);
    const std::uint8_t* b = field.data() + p;
    std::uint16_t* s = out.data();
    for (u64 i = 0; i < n; ++i, b += L::G, s += L::M) L::group(b, s);
    const u64 done = n * L::M, left = field.size() - p - n * L::G;
    // Nothing more to do when the row is full, when a whole group is still missing because the
    // field ended, or when the rest is too short. A Le12 row of 5 samples in 8 bytes goes on: 4
    // are done, 2 bytes are left and bytes_for(1) is 2.
    if (done == out.size() || n * L::M + L::M <= out.size() || left < L::bytes_for(out.size() - done)) return;
    // The group's bytes beyond those samples may lie past the field's end: they read as zeros.
    std::uint8_t bytes[L::G] = {};
    // Working on copies keeps group, which always reads G bytes and writes M samples, inside both
    // the field and the row.
    std::copy_n(b, std::min<u64>(L::G, left), bytes);
    std::uint16_t group[L::M];
    L::group(bytes, group);
    std::copy_n(group, std::min<u64>(L::M, out.size() - done), s);
}

// A row of 12-bit pairs that starts at input bit `bit` (a multiple of 4): rows of odd width
// start in the middle of a byte.
template <class L>
void decode_pairs_at(Bytes field, u64 bit, std::span<std::uint16_t> out) {
    // A start on a byte boundary can use the faster whole groups. With a width of 5, row 1 starts
    // at bit 60, in the middle of byte 7, and takes the loop below.
    if (bit % 8 == 0) return decode_groups<L>(field, bit / 8, out);
    for (u64 i = 0; i < out.size(); ++i) {
        const u128 q = u128(bit) + u128(i) * 12;
        // A sample reads two bytes, so the byte after its first one must exist too. The 128-bit
        // position keeps a saturated start from wrapping back into the field.
        if (q / 8 + 1 >= field.size()) return;
        out[i] = L::sample(field.data() + u64(q / 8), q % 8 != 0);
    }
}

// The entry of a member whose row y starts at start(y) in the input.
template <class L, class Start>
BriscoResult<PixU16> rows(const char* name, ByteView input, u64 w, u64 h, bool dummy, u64 minimum, Start start) {
    if (auto r = check_length(name, input, minimum); !r) return std::unexpected(r.error());
    const Bytes in = input.bytes();
    // The callback sees the whole input, not just its row, so a group at the end of a row may read
    // bytes of the next one; only the row's own samples are kept.
    return decode_rows_parallel<std::uint16_t>(
        w, h, dummy, [&](u64 y, std::span<std::uint16_t> row) { decode_groups<L>(in, start(y), row); });
}

// Rows of `stride` bytes each; a row's samples come from its own bytes only.
template <class L>
BriscoResult<PixU16> strided(const char* name, ByteView input, u64 w, u64 h, u64 stride, bool dummy) {
    if (auto r = check_length(name, input, mul(h, stride)); !r) return std::unexpected(r.error());
    const Bytes in = input.bytes();
    return decode_rows_parallel<std::uint16_t>(w, h, dummy, [&](u64 y, std::span<std::uint16_t> row) {
        // subspan needs an offset inside the span, hence the limit on both the offset and the
        // length.
        const u64 p = std::min<u64>(mul(y, stride), in.size());
        decode_groups<L>(in.subspan(p, std::min<u64>(stride, in.size() - p)), 0, row);
    });
}

template <class L>
BriscoResult<PixU16> words(const char* name, ByteView input, u64 w, u64 h, bool dummy) {
    // Two bytes per sample without padding: with w = 100, row 3 starts at byte 600.
    return rows<L>(name, input, w, h, dummy, mul(mul(2, w), h), [w](u64 y) { return mul(mul(y, w), 2); });
}

// Even rows from the whole input, odd rows from the input at f2 on, row y at (y / 2) x W x 1.5.
BriscoResult<PixU16> interlaced(const char* name, ByteView input, u64 w, u64 h, bool dummy, u64 f2, u64 minimum) {
    if (auto r = check_length(name, input, minimum); !r) return std::unexpected(r.error());
    const Bytes first = input.bytes();
    // f2 is the byte where the odd rows begin. The limit keeps subspan valid and gives an empty
    // field when f2 lies past the end.
    const Bytes second = first.subspan(std::min<u64>(f2, first.size()));
    return decode_rows_parallel<std::uint16_t>(w, h, dummy, [&](u64 y, std::span<std::uint16_t> row) {
        // Both fields count rows by y / 2, so rows 4 and 5 are each the third of their field. The
        // start is kept in bits because an odd width can put it inside a byte.
        decode_pairs_at<Be12>(y % 2 ? second : first, saturate(u128(y / 2) * w * 12), row);
    });
}

// The pixel bytes plus one control byte per 10 samples: w = 4000 gives 6000 + 400 = 6400. The + 2
// gives a last group of 8 or 9 samples its control byte as well.
u64 control_stride(u64 w) { return saturate(u128(w) * 12 / 8 + (u128(w) + 2) / 10); }

template <Endian E>
BriscoResult<PixU16> sixteen(const char* name, ByteView input, u64 w, u64 h, bool dummy) {
    if (auto r = check_length(name, input, mul(mul(2, w), h)); !r) return std::unexpected(r.error());
    const packed::PackedScheme scheme{16, E};
    return decode_exact_rows_parallel<std::uint16_t>(
        w, h, dummy, [&](u64 y, std::span<std::uint16_t> row) { return packed::unpack_row(scheme, row, input, y, w); });
}

// The whole image from one stream of most-significant-bit-first words.
template <class Pump>
BriscoResult<PixU16> sequential(const char* name, ByteView input, u64 w, u64 h, bool dummy, std::uint32_t bits) {
    if (auto r = check_length(name, input, bits_to_bytes(w, h, bits, true)); !r) return std::unexpected(r.error());
    // The length check comes first, so a dummy decode also fails on input that is too short.
    if (dummy) return parallel_detail::reserved<std::uint16_t>(w, h);
    auto out = parallel_detail::zeroed<std::uint16_t>(w, h);
    if (!out) return out;
    Pump pump(input.bytes());
    // The pump runs on from row to row without realigning, so samples must be read in storage
    // order and the rows can't be decoded in parallel.
    for (auto& s : out->data) {
        auto v = pump.get(bits);
        if (!v) return std::unexpected(v.error());
        s = static_cast<std::uint16_t>(*v);
    }
    out->initialized = true;
    return out;
}

}  // namespace

BriscoResult<PixU16> decompress_12le(ByteView input, Dim w, Dim h, bool dummy) {
    if (auto r = check_length("decompress_12le", input, bits_to_bytes(w, h, 12, true)); !r)
        return std::unexpected(r.error());
    const Bytes in = input.bytes();
    return decode_rows_parallel<std::uint16_t>(w, h, dummy, [&](u64 y, std::span<std::uint16_t> row) {
        // Rows follow each other without padding, even when a row ends inside a byte. The product
        // is formed in 128 bits and saturated before it becomes a start position.
        decode_pairs_at<Le12>(in, saturate(u128(y) * w * 12), row);
    });
}

BriscoResult<PixU16> decompress_12le_padded(ByteView input, Dim w, Dim h, Dim stride, bool dummy) {
    return strided<Le12>("decompress_12le_padded", input, w, h, stride, dummy);
}

BriscoResult<PixU16> decompress_12le_16bitaligned(ByteView input, Dim w, Dim h, bool dummy) {
    u64 stride = bits_to_bytes(w, 1, 12, false);
    // Rounds an odd stride up to a 2-byte boundary: 10 samples take 15 bytes and get a stride of
    // 16. The pairs themselves are read as Be12.
    stride += stride % 2;
    return strided<Be12>("decompress_12le_16bitaligned", input, w, h, stride, dummy);
}

BriscoResult<PixU16> decompress_12le_wcontrol(ByteView input, Dim w, Dim h, bool dummy) {
    return strided<Control12<Le12>>("decompress_12le_wcontrol", input, w, h, control_stride(w), dummy);
}

BriscoResult<PixU16> decompress_12be_wcontrol(ByteView input, Dim w, Dim h, bool dummy) {
    return strided<Control12<Be12>>("decompress_12be_wcontrol", input, w, h, control_stride(w), dummy);
}

BriscoResult<PixU16> decompress_12be_interlaced(ByteView input, Dim w, Dim h, bool dummy) {
    const u64 first = bits_to_bytes(w, h / 2 + h % 2, 12, false);
    // The odd rows start at the next multiple of 2048 strictly after the even ones: 6000 bytes
    // give 6144, and exactly 4096 bytes also give 6144, a whole block further.
    const u64 f2 = mul(first / 2048 + 1, 2048);
    // The gap between the fields counts towards the length, so the minimum is the second field's
    // start plus its own bytes.
    const u64 minimum = saturate(u128(f2) + bits_to_bytes(w, h / 2, 12, true));
    return interlaced("decompress_12be_interlaced", input, w, h, dummy, f2, minimum);
}

BriscoResult<PixU16> decompress_12be_interlaced_unaligned(ByteView input, Dim w, Dim h, bool dummy) {
    // Here the second field follows the first without a gap: w = 4 and h = 3 put two even rows, 12
    // bytes, before it.
    const u64 f2 = bits_to_bytes(w, h / 2 + h % 2, 12, false);
    return interlaced("decompress_12be_interlaced_unaligned", input, w, h, dummy, f2, bits_to_bytes(w, h, 12, true));
}

BriscoResult<PixU16> decompress_10le_lsb16(ByteView input, Dim w, Dim h, bool dummy) {
    return rows<Msb16Ten>("decompress_10le_lsb16", input, w, h, dummy, bits_to_bytes(w, h, 10, true),
                          [w](u64 y) { return bits_to_bytes(y, w, 10, false); });
}

BriscoResult<PixU16> decompress_14le_padded(ByteView input, Dim w, Dim h, Dim stride, bool dummy) {
    return strided<Le14>("decompress_14le_padded", input, w, h, stride, dummy);
}

BriscoResult<PixU16> decompress_12be_unpacked(ByteView input, Dim w, Dim h, bool dummy) {
    // The top four bits of each word are dropped, whatever they hold.
    return words<Word<true, 0x0FFF, 0>>("decompress_12be_unpacked", input, w, h, dummy);
}

BriscoResult<PixU16> decompress_12le_unpacked(ByteView input, Dim w, Dim h, bool dummy) {
    return words<Word<false, 0x0FFF, 0>>("decompress_12le_unpacked", input, w, h, dummy);
}

BriscoResult<PixU16> decompress_14be_unpacked(ByteView input, Dim w, Dim h, bool dummy) {
    return words<Word<true, 0x3FFF, 0>>("decompress_14be_unpacked", input, w, h, dummy);
}

BriscoResult<PixU16> decompress_14le_unpacked(ByteView input, Dim w, Dim h, bool dummy) {
    return words<Word<false, 0x3FFF, 0>>("decompress_14le_unpacked", input, w, h, dummy);
}

BriscoResult<PixU16> decompress_12be_unpacked_left_aligned(ByteView input, Dim w, Dim h, bool dummy) {
    // The sample sits in the upper 12 bits of the word, and the shift drops the lowest four.
    return words<Word<true, 0x0FFF, 4>>("decompress_12be_unpacked_left_aligned", input, w, h, dummy);
}

BriscoResult<PixU16> decompress_12le_unpacked_left_aligned(ByteView input, Dim w, Dim h, bool dummy) {
    return words<Word<false, 0x0FFF, 4>>("decompress_12le_unpacked_left_aligned", input, w, h, dummy);
}

BriscoResult<PixU16> decompress_16le_skiplines(ByteView input, Dim w, Dim h, bool dummy) {
    // Only every second line of 2 x w bytes is read: with w = 100, row 1 starts at byte 400 and
    // bytes 200 to 399 are skipped. The minimum counts the skipped line after the last row too.
    return rows<Word<false, 0xFFFF, 0>>("decompress_16le_skiplines", input, w, h, dummy, mul(mul(4, w), h),
                                        [w](u64 y) { return mul(mul(y, w), 4); });
}

BriscoResult<PixU16> decompress_8bit_wtable(ByteView input, const LookupTable& table, Dim w, Dim h, bool dummy) {
    constexpr const char* name = "decompress_8bit_wtable";
    if (auto r = check_length(name, input, mul(w, h)); !r) return std::unexpected(r.error());
    const Bytes in = input.bytes();
    const auto entries = table.entries();
    return decode_rows_parallel<std::uint16_t>(
        w, h, dummy, [&](u64 y, std::span<std::uint16_t> row) -> BriscoResult<void> {
            // This can't wrap: the length check has shown that w x h fits the input.
            const u64 p = y * w;
            if (in.size() - p < 4)
                return std::unexpected(BriscoError::decoder_failed(
                    fmt::format("{}(): row {} has fewer than 4 bytes for its dither seed", name, y)));
            const std::uint8_t* b = in.data() + p;
            // The seed is the row's own first four bytes, which are decoded as samples as well.
            // Starting afresh for each row keeps the rows independent of one another.
            std::uint32_t v = load_u32(b, Endian::Little);
            const u64 n = std::min<u64>(w, in.size() - p);
            // A byte can't reach past 256 entries, so only shorter tables need the scan. It covers
            // the row before the first sample is written, so the lookups below need no test.
            if (entries.size() < 256) {
                for (u64 x = 0; x < n; ++x)
                    if (b[x] >= entries.size()) return std::unexpected(lookup_outside_table(b[x], entries.size()));
            }
            for (u64 x = 0; x < n; ++x) {
                const auto& e = entries[b[x]];
                row[x] = LookupTable::dither_step(e.base, e.delta, v);
            }
            return {};
        });
}

BriscoResult<PixU16> decompress_16be(ByteView input, Dim w, Dim h, bool dummy) {
    return sixteen<Endian::Big>("decompress_16be", input, w, h, dummy);
}

BriscoResult<PixU16> decompress_16le(ByteView input, Dim w, Dim h, bool dummy) {
    return sixteen<Endian::Little>("decompress_16le", input, w, h, dummy);
}

BriscoResult<PixU16> decompress_12be(ByteView input, Dim w, Dim h, bool dummy) {
    if (auto r = check_length("decompress_12be", input, bits_to_bytes(w, h, 12, true)); !r)
        return std::unexpected(r.error());
    const packed::PackedScheme scheme{12, Endian::Big};
    return decode_rows_parallel<std::uint16_t>(
        w, h, dummy, [&](u64 y, std::span<std::uint16_t> row) { return packed::unpack_row(scheme, row, input, y, w); });
}

BriscoResult<PixU16> decompress_12be_msb16(ByteView input, Dim w, Dim h, bool dummy) {
    // The sample width is the same as in decompress_12be_msb32; only the pump, and with it the
    // word size of the stream, differs.
    return sequential<BitPumpMsb16>("decompress_12be_msb16", input, w, h, dummy, 12);
}

BriscoResult<PixU16> decompress_12be_msb32(ByteView input, Dim w, Dim h, bool dummy) {
    return sequential<BitPumpMsb32>("decompress_12be_msb32", input, w, h, dummy, 12);
}

BriscoResult<PixU16> decompress_14be_msb32(ByteView input, Dim w, Dim h, bool dummy) {
    return sequential<BitPumpMsb32>("decompress_14be_msb32", input, w, h, dummy, 14);
}

}  // namespace brisco
