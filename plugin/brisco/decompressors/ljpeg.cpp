/*
 * Reads a lossless JPEG stream in two steps. create() walks the marker segments up to the scan
 * header, checks them and collects frame size, Huffman tables, predictor and a view of the coded
 * data. decode() then turns that data into samples, row by row, predicting from neighbours in two
 * buffers of its own and copying the wanted part to the caller. The inner loop is picked from a
 * table by component count and predictor, so the limits checked earlier are what keep that lookup
 * in range. Built Huffman tables are shared through a small cache per thread.
 */
#include "brisco/decompressors/ljpeg.hpp"

#include "brisco/decompressors/entropy_coded.hpp"
#include "brisco/decompressors/ljpeg_bits.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace brisco::decompressors {
namespace {

// Doesn't check bounds: callers make sure that at + 1 lies inside the span.
std::uint32_t be16(std::span<const std::uint8_t> d, std::size_t at) { return (std::uint32_t(d[at]) << 8) | d[at + 1]; }

// Predictors of ITU-T T.81 table H.1; a = left, b = above, c = above left.
template <int P>
inline std::int32_t predict(std::int32_t a, std::int32_t b, std::int32_t c) {
    // The halving predictors shift rather than divide, which rounds down: b - c = -3 gives -2,
    // where a division would give -1.
    if constexpr (P == 1) return a;
    else if constexpr (P == 2) return b;
    else if constexpr (P == 3) return c;
    else if constexpr (P == 4) return a + b - c;
    else if constexpr (P == 5) return a + ((b - c) >> 1);
    else if constexpr (P == 6) return b + ((a - c) >> 1);
    else return (a + b) >> 1;
}

// What a row decoder needs besides the reader. Tables stand in the scan's component order and are
// borrowed from the decompressor. decode() lowers the width for the last row.
struct RowContext {
    const HuffmanTable* tables[4];
    std::uint32_t comps;
    std::uint64_t width;  // pixels
};

// The first line of the image or of a restart interval: the first pixel from p0, the rest from
// the left.
void first_row(JpegBitReader& bits, const RowContext& ctx, std::uint16_t* cur, std::int32_t p0) {
    const std::uint32_t n = ctx.comps;
    // Sums are cut to 16 bits, so they wrap modulo 65536 instead of saturating.
    for (std::uint32_t c = 0; c < n; ++c) cur[c] = std::uint16_t(p0 + bits.difference(*ctx.tables[c]));
    // Starts at the second pixel, so i + c - n is the same component of the pixel to the left.
    for (std::uint64_t i = n; i < ctx.width * n; i += n)
        for (std::uint32_t c = 0; c < n; ++c)
            cur[i + c] = std::uint16_t(cur[i + c - n] + bits.difference(*ctx.tables[c]));
}

// Specialised by predictor and component count (N), with the bit accumulator and the left
// neighbours in registers: nearly all of a file's decoding time is spent here.
template <int P, std::uint32_t N>
void next_row(JpegBitReader& bits, const RowContext& ctx, const std::uint16_t* prev, std::uint16_t* cur) {
    // The reader's state is worked on through this object until put_back() at the end of the row.
    // decode() queries the reader itself after each row, so leaving that call out would break its
    // end-of-data test.
    JpegBitReader::Held held(bits);
    const HuffmanTable* tables[N];
    const HuffmanTable::Fast* fast[N];
    std::uint16_t left[N];
    for (std::uint32_t c = 0; c < N; ++c) {
        tables[c] = ctx.tables[c];
        fast[c] = tables[c]->fast_table();
        // The first pixel has no left neighbour, so it is predicted from the one above whatever P
        // is.
        left[c] = cur[c] = std::uint16_t(prev[c] + held.difference(*tables[c], fast[c]));
    }
    const std::uint64_t end = ctx.width * N;
    // Components are interleaved in the data, one code each per pixel. The fold over the comma
    // operator runs strictly from left to right, which keeps the codes in that order. With left
    // 100, above 104 and above left 102, predictor 4 gives 102 and predictor 5 gives 101, before
    // the difference is added.
    for (std::uint64_t i = N; i < end; i += N)
        [&]<std::size_t... C>(std::index_sequence<C...>) {
            ((left[C] = cur[i + C] =
                  std::uint16_t(predict<P>(left[C], prev[i + C], prev[i + C - N]) + held.difference(*tables[C], fast[C]))),
             ...);
        }(std::make_index_sequence<N>{});
    held.put_back();
}

// The DC tables of the last streams read on this thread: the tiles and strips of one file repeat
// the same tables, and building one costs about as much as decoding a small tile.
BriscoResult<std::shared_ptr<const HuffmanTable>> table_for(std::span<const std::uint8_t, 16> counts,
                                                            std::span<const std::uint8_t> symbols, bool dng_bug16) {
    struct Entry {
        std::vector<std::uint8_t> key;
        std::shared_ptr<const HuffmanTable> table;
    };
    // One cache per thread needs no lock. Callers get shared ownership, so a table stays alive
    // after its entry has been replaced.
    thread_local std::array<Entry, 2> recent;
    thread_local std::size_t next = 0;
    std::vector<std::uint8_t> key;
    key.reserve(1 + counts.size() + symbols.size());
    // The flag is part of the key because it is also an input of the build: equal counts and
    // symbols with another flag must not share a table. The 16 counts have a fixed length, so the
    // joined bytes can't be read two ways.
    key.push_back(dng_bug16 ? 1 : 0);
    key.insert(key.end(), counts.begin(), counts.end());
    key.insert(key.end(), symbols.begin(), symbols.end());
    for (const Entry& e : recent)
        if (e.table && e.key == key) return e.table;
    auto built = HuffmanTable::build_lookup(counts, symbols, dng_bug16);
    // A failed build leaves the cache as it was.
    if (!built) return std::unexpected(built.error());
    auto table = std::make_shared<const HuffmanTable>(std::move(*built));
    recent[next] = Entry{std::move(key), table};
    // The two entries are replaced in turn; a hit doesn't change which one goes next.
    next = (next + 1) % recent.size();
    return table;
}

using NextRow = void (*)(JpegBitReader&, const RowContext&, const std::uint16_t*, std::uint16_t*);

// The index is the predictor itself. Slot 0 is null, so decode() must refuse predictor 0 before it
// looks up a function.
template <std::uint32_t N>
constexpr std::array<NextRow, 8> rows_of = {nullptr,          next_row<1, N>, next_row<2, N>, next_row<3, N>,
                                            next_row<4, N>, next_row<5, N>, next_row<6, N>, next_row<7, N>};
// By component count (1 to 4), then predictor.
constexpr std::array<std::array<NextRow, 8>, 5> NEXT_ROW = {std::array<NextRow, 8>{}, rows_of<1>, rows_of<2>,
                                                            rows_of<3>, rows_of<4>};

}  // namespace

// Returns at the first scan header; whatever follows it is left to decode(). Frame header and
// Huffman tables may come in either order, but both must precede the scan. The result keeps a view
// of `d`, so those bytes must outlive it.
BriscoResult<LJPEGDecompressor> LJPEGDecompressor::create(std::span<const std::uint8_t> d, bool dng_bug16,
                                                          bool csfix) {
    if (d.size() < 2 || d[0] != 0xFF || d[1] != 0xD8) return fail("ljpeg: not a JPEG stream (no SOI marker)");
    LJPEGDecompressor out;
    bool have_frame = false;
    std::size_t pos = 2;
    for (;;) {
        // Next marker, fill bytes skipped.
        while (pos < d.size() && d[pos] != 0xFF) ++pos;
        while (pos < d.size() && d[pos] == 0xFF) ++pos;
        if (pos >= d.size()) return fail("ljpeg: the stream ends before its scan");
        const std::uint8_t code = d[pos++];
        // These markers stand alone. Reading a length after them would take unrelated bytes for a
        // segment size.
        if (code == 0xD8 || code == 0x01 || (code >= 0xD0 && code <= 0xD7)) continue;
        if (code == 0xD9) return fail("ljpeg: the stream ends before its scan");
        if (pos + 2 > d.size()) return fail("ljpeg: marker segment is truncated");
        const std::uint32_t len = be16(d, pos);
        // The length counts its own two bytes: 17 means 15 bytes of content. Below 2, the
        // subtraction in the next step would wrap.
        if (len < 2 || pos + len > d.size()) return fail("ljpeg: marker segment is truncated");
        const auto seg = d.subspan(pos + 2, len - 2);
        pos += len;

        // The range C0 to CF holds the frame headers, except for C4 (Huffman tables), C8
        // (reserved) and CC (arithmetic conditioning).
        if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) {
            if (code != 0xC3) return fail(fmt::format("ljpeg: not a lossless JPEG (SOF{})", code - 0xC0));
            if (have_frame) return fail("ljpeg: more than one frame header");
            if (seg.size() < 6) return fail("ljpeg: frame header is truncated");
            out.precision_ = seg[0];
            out.height_ = be16(seg, 1);
            out.width_ = be16(seg, 3);
            const std::uint32_t nf = seg[5];
            if (out.precision_ < 2 || out.precision_ > 16)
                return fail(fmt::format("ljpeg: sample precision {} not supported", out.precision_));
            if (nf == 0) return fail("ljpeg: a frame of 0 components is damaged");
            if (nf > 4) return fail(fmt::format("ljpeg: {} components not supported", nf));
            if (out.width_ == 0) return fail(fmt::format("ljpeg: a frame of 0 x {} pixels is damaged", out.height_));
            // A height of 0 leaves it to a DNL segment, which isn't read.
            if (out.height_ == 0)
                return fail(fmt::format("ljpeg: frame of {} x {} not supported", out.width_, out.height_));
            if (seg.size() < 6 + 3 * nf) return fail("ljpeg: frame header is truncated");
            // Width and height come from 16-bit fields and nf is at most 4, so the 64-bit product
            // stays below 2^34 and can't overflow.
            if (out.width_ * out.height_ * nf > MAX_SAMPLES) return fail("ljpeg: frame is too large");
            for (std::uint32_t i = 0; i < nf; ++i) {
                LJpegComponent c;
                c.id = seg[6 + 3 * i];
                c.h = seg[7 + 3 * i] >> 4;
                c.v = seg[7 + 3 * i] & 15;
                out.components_.push_back(c);
            }
            have_frame = true;
        } else if (code == 0xC4) {
            std::size_t p = 0;
            // One segment may carry several tables back to back, each with a class and selector
            // byte, 16 counts and as many symbols as the counts add up to.
            while (p < seg.size()) {
                const std::uint32_t tc = seg[p] >> 4, th = seg[p] & 15;
                if (th > 3) return fail(fmt::format("ljpeg: Huffman table {} not supported", th));
                if (p + 17 > seg.size()) return fail("ljpeg: Huffman table is truncated");
                const auto counts = seg.subspan(p + 1).first<16>();
                std::size_t total = 0;
                for (auto c : counts) total += c;
                if (p + 17 + total > seg.size()) return fail("ljpeg: Huffman table is truncated");
                // Lossless scans use DC tables only. A table of another class is measured and
                // stepped over, so the next one is found.
                if (tc == 0) {
                    auto t = table_for(counts, seg.subspan(p + 17, total), dng_bug16);
                    if (!t) return std::unexpected(t.error());
                    // A later definition of the same selector replaces the earlier one.
                    out.tables_[th] = std::move(*t);
                }
                p += 17 + total;
            }
        } else if (code == 0xDD) {
            if (seg.size() < 2) return fail("ljpeg: restart interval is truncated");
            out.restart_interval_ = be16(seg, 0);
        } else if (code == 0xDA) {
            if (!have_frame) return fail("ljpeg: scan before the frame header");
            if (seg.empty()) return fail("ljpeg: scan header is truncated");
            const std::uint32_t ns = seg[0];
            if (seg.size() < 1 + 2 * std::size_t(ns) + 3) return fail("ljpeg: scan header is truncated");
            // All components have to come interleaved in a single scan, since decoding stops after
            // one.
            if (ns != out.components_.size())
                return fail(fmt::format("ljpeg: scans of {} of {} components not supported", ns,
                                        out.components_.size()));
            std::vector<LJpegComponent> ordered;
            for (std::uint32_t i = 0; i < ns; ++i) {
                const std::uint8_t cs = seg[1 + 2 * i];
                const std::uint8_t td = seg[2 + 2 * i] >> 4;
                // With csfix the i-th scan entry takes the i-th frame component and its identifier
                // is ignored. The size comparison above keeps k in range.
                std::size_t k = i;
                if (!csfix) {
                    auto it = std::find_if(out.components_.begin(), out.components_.end(),
                                           [&](const LJpegComponent& c) { return c.id == cs; });
                    if (it == out.components_.end()) return fail(fmt::format("ljpeg: scan component {} not in frame", cs));
                    k = std::size_t(it - out.components_.begin());
                }
                // Checked here so that decode() can use the table pointers without testing them.
                if (td > 3 || !out.tables_[td]) return fail(fmt::format("ljpeg: Huffman table {} missing", td));
                LJpegComponent c = out.components_[k];
                c.dc_table = td;
                ordered.push_back(c);
            }
            // Samples follow the scan's order.
            out.components_ = std::move(ordered);
            // The predictor follows the component pairs, and the point transform is the low nibble
            // two bytes later. With 2 components they are at seg[5] and seg[7]; the size check
            // above covers both.
            out.predictor_ = seg[1 + 2 * ns];
            out.point_transform_ = seg[3 + 2 * ns] & 15;
            // Keeps the shift that gives the starting value in decode() from going negative.
            if (out.point_transform_ >= out.precision_)
                return fail(fmt::format("ljpeg: point transform {} not supported", out.point_transform_));
            out.scan_ = d.subspan(pos);
            return out;
        }
    }
}

// Checks the whole request before decoding: sampling, predictor, output bounds, amount of data and
// restart interval. Rows are then decoded one after another, since each is predicted from the one
// before. If the data runs out midway, the rows already copied stay in `out`.
BriscoResult<void> LJPEGDecompressor::decode(std::span<std::uint16_t> out, std::uint64_t offset,
                                             std::uint64_t stride, std::uint64_t row_width, std::uint64_t rows,
                                             bool dummy, std::uint64_t last_row_width) const {
    if (dummy) return {};
    for (const auto& c : components_)
        if (c.h != 1 || c.v != 1)
            return fail(fmt::format("ljpeg: unsupported interleave configuration, super_h: {}, super_v: {}",
                                    components_[0].h, components_[0].v));
    if (predictor_ < 1 || predictor_ > 7) return fail(fmt::format("ljpeg: predictor {} not supported", predictor_));

    const std::uint32_t n = components();
    const std::uint64_t frame_row = width_ * n;
    // When the caller's row is wider than the frame's, the samples beyond the frame's row are left
    // untouched; when it is narrower, the row is still decoded in full but copied in part.
    const std::uint64_t copy = std::min(row_width, frame_row);
    const std::uint64_t last_copy = std::min(copy, last_row_width);
    rows = std::min(rows, height_);
    if (rows == 0 || copy == 0) return {};
    {
        // The last row ends the furthest out, unless it is the shorter one.
        std::uint64_t need = 0, before_last = 0;
        // Each step is checked for overflow, as offset and stride come from the caller and a
        // wrapped sum could pass the size test.
        if (__builtin_mul_overflow(rows - 1, stride, &need) || __builtin_add_overflow(need, offset, &need) ||
            __builtin_add_overflow(need, last_copy, &need) || need > out.size())
            return fail("ljpeg: output buffer too small");
        // The row before the last can reach further out. With stride 50, copy 90, last_copy 10 and
        // 3 rows from offset 0, it ends at 50 + 90 = 140, the last at 100 + 10 = 110.
        if (rows > 1 && (__builtin_mul_overflow(rows - 2, stride, &before_last) ||
                         __builtin_add_overflow(before_last, offset, &before_last) ||
                         __builtin_add_overflow(before_last, copy, &before_last) || before_last > out.size()))
            return fail("ljpeg: output buffer too small");
    }
    // The last row is decoded only as far as its samples are wanted.
    const std::uint64_t last_pixels = std::max<std::uint64_t>((last_copy + n - 1) / n, 1);
    // Every sample takes a code of at least one bit: rows the scan's data can't hold are refused
    // before any is decoded, whatever the frame header claims.
    const std::uint64_t wanted_bits = (rows - 1) * frame_row + last_pixels * n;
    // For example, 100 full rows of 2000 samples need 200000 bits, so at least 25000 bytes must be
    // there.
    if (const std::uint64_t have = entropy_coded_bytes(scan_, wanted_bits / 8 + 1, CodedSpan::OneScan);
        have * 8 < wanted_bits)
        return fail(fmt::format("ljpeg: {} bytes of scan data can't hold {} rows of {} samples", have, rows,
                                frame_row));
    std::uint64_t interval_rows = 0;
    if (restart_interval_ != 0) {
        // The interval counts pixels here, since each component is sampled 1 x 1. With a width of
        // 4000, an interval of 8000 means a restart every 2 rows. Restarts are handled between
        // rows, so one within a row is refused.
        if (restart_interval_ % width_ != 0)
            return fail(fmt::format("ljpeg: restart interval {} is not a whole number of lines of {}",
                                    restart_interval_, width_));
        interval_rows = restart_interval_ / width_;
    }

    RowContext ctx{};
    for (std::uint32_t c = 0; c < n; ++c) ctx.tables[c] = tables_[components_[c].dc_table].get();
    ctx.comps = n;
    ctx.width = width_;
    // The middle of the range left after the point transform: precision 14 without a transform
    // starts at 8192, precision 12 with a transform of 2 at 512.
    const std::int32_t p0 = std::int32_t(1) << (precision_ - point_transform_ - 1);
    // Components number 1 to 4 after create() and the predictor was checked above, so the entry
    // isn't null.
    const NextRow next = NEXT_ROW[n][predictor_];

    // One row alone needs only its wanted samples: a frame far wider than its strip costs nothing.
    const std::uint64_t held = rows > 1 ? frame_row : std::min(frame_row, last_pixels * n);
    // Rows are decoded here rather than in `out`, because prediction needs the frame's full row
    // and its values before the point transform.
    std::vector<std::uint16_t> a(held), b(held);
    std::uint16_t* prev = a.data();
    std::uint16_t* cur = b.data();
    JpegBitReader bits(scan_);
    const std::uint32_t pt = point_transform_;
    for (std::uint64_t y = 0; y < rows; ++y) {
        // Row 0 is left out because the first interval has no marker before it.
        const bool restart = interval_rows != 0 && y != 0 && y % interval_rows == 0;
        if (restart) {
            if (bits.past_end()) return fail("ljpeg: the scan ended early");
            // The marker must follow the interval's bytes (fill bytes allowed).
            std::uint64_t p = bits.byte_position();
            bool found = false;
            // Looks for any of the eight restart markers, without comparing its number with the
            // one due. Ordinary bytes, stuffed FF 00 pairs and repeated FF bytes are stepped over;
            // any other marker ends the search.
            while (p + 1 < scan_.size()) {
                if (scan_[p] == 0xFF) {
                    const std::uint8_t m = scan_[p + 1];
                    if (m >= 0xD0 && m <= 0xD7) {
                        found = true;
                        break;
                    }
                    if (m != 0xFF && m != 0x00) break;
                }
                ++p;
            }
            if (!found) return fail("ljpeg: restart marker missing");
            // Decoding resumes after the marker's two bytes.
            bits.reset(p + 2);
        }
        const bool last = y + 1 == rows;
        // Narrowing the shared context is fine here because no row follows.
        if (last) ctx.width = std::min(width_, last_pixels);
        // After a restart the row above must not be used, so prediction begins again from p0 as on
        // the first row.
        if (y == 0 || restart) first_row(bits, ctx, cur, p0);
        else next(bits, ctx, prev, cur);
        const std::uint64_t take = last ? last_copy : copy;
        std::uint16_t* dst = out.data() + offset + y * stride;
        if (pt == 0) std::copy(cur, cur + take, dst);
        else
            for (std::uint64_t i = 0; i < take; ++i) dst[i] = std::uint16_t(cur[i] << pt);
        // The finished row becomes the one above, and the older buffer is overwritten next.
        std::swap(prev, cur);
        // Per row: a scan cut short stops where its data does, not after the frame's last row.
        if (bits.past_end()) return fail("ljpeg: the scan ended early");
    }
    return {};
}

}  // namespace brisco::decompressors
