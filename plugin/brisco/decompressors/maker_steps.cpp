/*
 * Holds small, separate steps for several raw formats: black levels and strip layout for NEF,
 * gradient zones and line borders for Fuji, the final curve for QuickTake, and row constants and a
 * sample curve for IIQ. The steps don't call each other and keep no state between calls, apart
 * from one constant table built on first use. Those that can fail return the error as a value, and
 * those that index buffers check the sizes first.
 */
#include "brisco/decompressors/maker_steps.hpp"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>

namespace brisco {

namespace nef {

BriscoResult<std::optional<Blacklevel>> blacklevel(const formats::tiff::Ifd* makernote, std::uint32_t bits_per_sample,
                                                   const Cfa& cfa) {
    // A missing maker note or entry is not an error: the empty result tells the caller that no
    // levels were stored.
    const auto* entry = makernote ? makernote->get_entry(0x003D) : nullptr;
    if (!entry) return std::nullopt;
    std::array<std::uint32_t, 4> levels{};
    for (std::size_t i = 0; i < 4; ++i) {
        levels[i] = entry->value.force_u16(i);
        // For 12-bit samples the stored levels are divided by 4, so 1008 becomes 252.
        if (bits_per_sample == 12) levels[i] >>= 2;
    }
    if (cfa.width * cfa.height != 4)
        return std::unexpected(BriscoError::decoder_failed(
            fmt::format("NEF: four black levels don't fit a colour filter of {} x {}", cfa.width, cfa.height)));
    return Blacklevel::create(levels, cfa.width, cfa.height, 1);
}

// Judges from the strip's size whether its samples are stored plainly, and with how many padding
// bytes per row. For 100 x 10 samples of 12 bits, 1500 bytes are needed: a strip of 1520 gives
// true with padding 2, one of 1525 gives false because 25 bytes don't divide over 10 rows, and one
// of 1400 gives false with 0.
BriscoResult<std::pair<bool, std::uint32_t>> plain_layout(const formats::tiff::Ifd& ifd) {
    const std::pair<std::uint16_t, const char*> tags[] = {
        {256, "ImageWidth"}, {257, "ImageLength"}, {258, "BitsPerSample"}, {259, "Compression"},
        {279, "StripByteCounts"}};
    std::uint32_t v[5] = {};
    for (std::size_t i = 0; i < 5; ++i) {
        const auto* e = ifd.get_entry(tags[i].first);
        if (!e) return std::unexpected(BriscoError::missing_tag(tags[i].second));
        v[i] = e->value.force_u32(0);
    }
    const std::uint64_t width = v[0], height = v[1], bps = v[2], compression = v[3], strip_bytes = v[4];
    // Three 32-bit factors can need 96 bits, more than a 64-bit product holds.
    const unsigned __int128 s = static_cast<unsigned __int128>(width) * height * bps;
    const unsigned __int128 exact = s / 8, size = s / 8 + (s % 8 != 0);
    if (compression == 1 || strip_bytes == exact) return std::pair{true, std::uint32_t(0)};
    if (strip_bytes < size) return std::pair{false, std::uint32_t(0)};
    // Guards the division below. Height 0 gets this far only with a non-empty strip not marked as
    // compression 1.
    if (height == 0) return std::unexpected(BriscoError::decoder_failed("NEF: strip of image height 0"));
    const std::uint64_t extra = static_cast<std::uint64_t>(strip_bytes - size);
    const auto padding = static_cast<std::uint32_t>(extra / height);
    if (extra % height != 0) return std::pair{false, padding};
    // Sixteen or more spare bytes per row no longer count as padding.
    return std::pair{padding < 16, padding};
}

}  // namespace nef

namespace fuji {

// Maps each gradient v from -max to max to a zone from -4 to 4, stored at index v + max. With
// shift 3 and max 7 the table has 16 entries: indexes 0 to 14 are filled and the last stays 0. A
// range longer than the table is cut at its end.
BriscoResult<std::vector<std::int32_t>> quant_table(std::uint32_t shift, std::array<std::int32_t, 4> q,
                                                    std::int32_t max) {
    if (shift > 16)
        return std::unexpected(BriscoError::decoder_failed(fmt::format("Fuji: quantisation shift {} too large", shift)));
    std::vector<std::int32_t> table(std::size_t(2) << shift, 0);
    const auto zone = [&](std::int64_t v) -> std::int32_t {
        // The comparisons differ by sign to keep the zones symmetric: with q[1] = 5 and q[2] = 10,
        // 5 falls in zone 2 and -5 in zone -2.
        if (v <= -q[3]) return -4;
        if (v <= -q[2]) return -3;
        if (v <= -q[1]) return -2;
        if (v < -q[0]) return -1;
        if (v <= q[0]) return 0;
        if (v < q[1]) return 1;
        if (v < q[2]) return 2;
        if (v < q[3]) return 3;
        return 4;
    };
    const std::int64_t lo = -std::int64_t(max);
    for (std::int64_t v = lo; v <= max && std::uint64_t(v - lo) < table.size(); ++v)
        table[static_cast<std::size_t>(v - lo)] = zone(v);
    return table;
}

BriscoResult<void> extend_line_borders(std::span<const std::span<std::int16_t>> lines, std::uint64_t width,
                                       std::uint64_t first, std::uint64_t last) {
    if (last < first) return {};
    if (first == 0 || last >= lines.size())
        return std::unexpected(BriscoError::decoder_failed(fmt::format(
            "Fuji: line borders {} to {} outside the {} line buffers", first, last, lines.size())));
    // Starts one line early because that line is read too. All lines are checked before the first
    // write, so a failure changes nothing.
    for (std::uint64_t k = first - 1; k <= last; ++k)
        if (width > lines[k].size() || lines[k].size() - width < 2)
            return std::unexpected(BriscoError::decoder_failed(
                fmt::format("Fuji: line {} of {} samples has no room for a width of {}", k, lines[k].size(), width)));
    for (std::uint64_t k = first; k <= last; ++k) {
        lines[k][0] = lines[k - 1][1];
        lines[k][width + 1] = lines[k - 1][width];
    }
    return {};
}

}  // namespace fuji

namespace qtk {

BriscoResult<void> curve_rows(std::span<const std::uint16_t> intermediate, const LookupTable& curve, PixU16& out,
                              std::uint64_t image_width) {
    if (!out.initialized) return {};
    if (intermediate.size() < INTERMEDIATE_ROWS * INTERMEDIATE_COLS)
        return std::unexpected(BriscoError::decoder_failed("QuickTake: intermediate image too small"));
    // Output row r reads intermediate row r + 2, so the output must be at least two rows shorter.
    if (out.height > INTERMEDIATE_ROWS - 2 || out.data.size() < out.width * out.height)
        return std::unexpected(BriscoError::decoder_failed(
            fmt::format("QuickTake: {} output rows from {} intermediate rows", out.height, INTERMEDIATE_ROWS)));
    // Output columns from n onwards are left as they were.
    const std::uint64_t n = std::min({out.width, image_width, INTERMEDIATE_COLS - 2});
    const std::uint64_t size = curve.size();
    std::atomic<bool> outside{false};
    std::atomic<std::uint64_t> bad{0};
    std::uint16_t* base = out.data.data();
    for_each_index(out.data.size(), out.height, [&](std::uint64_t r) {
        // Skips the two leading rows and columns of the intermediate image.
        const std::uint16_t* src = intermediate.data() + (r + 2) * INTERMEDIATE_COLS + 2;
        const auto* miss = std::find_if(src, src + n, [&](std::uint16_t v) { return v >= size; });
        // A row with a sample outside the curve is not written at all, though other rows may be.
        if (miss != src + n) {
            bad.store(*miss, std::memory_order_relaxed);
            outside.store(true, std::memory_order_relaxed);
            return;
        }
        std::uint32_t state = std::uint32_t(src[0]) * 65536 + src[1];
        std::uint16_t* dst = base + r * out.width;
        for (std::uint64_t x = 0; x < n; ++x) dst[x] = curve.dither_unchecked(src[x], state);
    });
    if (outside.load()) return std::unexpected(lookup_outside_table(bad.load(), size));
    return {};
}

}  // namespace qtk

namespace iiq {

// Formats 3, 5 and 8 differ only in the last constant, 2 for the first and 0 for the others. An
// unknown format gives an empty result for the caller to handle.
std::optional<RowConstants> row_constants(std::uint32_t format) {
    switch (format) {
    case 0:
    case 6: return RowConstants{2, {}, 0};
    case 3: return RowConstants{0, BIT_LENGTHS, 16 - 14};
    case 5:
    case 8: return RowConstants{0, BIT_LENGTHS, 16 - 16};
    default: return std::nullopt;
    }
}

// Replaces samples up to 255 by a squared curve times 4: 100 becomes 2520 x 4 = 10080, and 255
// becomes 65532, which still fits 16 bits. Larger samples pass unchanged. A second call would
// alter results that are still 255 or less.
void apply_format5_curve(PixU16& image) {
    static const auto curve = [] {
        std::array<std::uint16_t, 256> c{};
        for (std::uint32_t i = 0; i < 256; ++i)
            c[i] = static_cast<std::uint16_t>(std::min(65535.0, double(i) * i / 3.969 + 0.5));
        return c;
    }();
    image.for_each_sample([](std::uint16_t& v) {
        if (v <= 255) v = static_cast<std::uint16_t>(curve[v] * 4);
    });
}

}  // namespace iiq

namespace x3f {

BriscoError not_implemented() { return BriscoError::decoder_failed("X3F decoding not implemented yet"); }

}  // namespace x3f

}  // namespace brisco
