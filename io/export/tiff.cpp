/*
 * Builds the whole file in memory in two stages. Strips are deflated in parallel first, because
 * their compressed sizes decide the offsets of what follows the 8-byte header. Then the directory
 * entries are gathered, sorted and measured, and the bytes are appended in file order. The size
 * arithmetic and the writing loops apply the same even-byte padding and must change together, or
 * the stored offsets point at the wrong bytes.
 */
#include "io/export/tiff.hpp"

#include "io/export/tiff_text.hpp"

#include <tbb/parallel_for.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fmt/format.h>
#include <limits>

namespace vantrel_io::export_ {
namespace {

// Photo samples at 16 bits have noisy low bytes where string matching finds little: run-length
// matching at the fastest level keeps flat areas small at a fraction of the time (about half of
// the default strategy's, for 1 % more bytes).
constexpr int deflate_level = 1;
constexpr int deflate_strategy = Z_RLE;

enum Type : std::uint16_t { ascii = 2, short_ = 3, long_ = 4, rational = 5, undefined = 7 };

// One directory entry before layout. `count` is the number of values of `type`, not of bytes:
// three shorts have count 3 and 6 bytes.
struct TiffEntry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    std::vector<std::uint8_t> bytes;  // little-endian value
};

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low half first, so 0x12345678 is stored as 78 56 34 12.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

TiffEntry shorts(std::uint16_t tag, std::initializer_list<std::uint32_t> values) {
    TiffEntry e{tag, short_, static_cast<std::uint32_t>(values.size()), {}};
    for (auto v : values) put16(e.bytes, v);
    return e;
}
TiffEntry longs(std::uint16_t tag, const std::vector<std::uint32_t>& values) {
    TiffEntry e{tag, long_, static_cast<std::uint32_t>(values.size()), {}};
    for (auto v : values) put32(e.bytes, v);
    return e;
}
TiffEntry one_over_one(std::uint16_t tag) {
    TiffEntry e{tag, rational, 1, {}};
    put32(e.bytes, 1);
    put32(e.bytes, 1);
    return e;
}

// One strip's samples, little-endian, deflated.
base::Result<std::vector<std::uint8_t>> deflate_strip(const Image& image, int bits, std::uint32_t first,
                                                      std::uint32_t rows) {
    const std::size_t row_bytes = std::size_t{image.width} * 3 * (bits / 8);
    std::vector<std::uint8_t> raw(row_bytes * rows);
    // Scratch row for the 16-bit path only; 8-bit rows are written straight into `raw`.
    std::vector<std::uint16_t> wide(bits == 16 ? std::size_t{image.width} * 3 : 0);
    for (std::uint32_t r = 0; r < rows; ++r) {
        std::uint8_t* dst = raw.data() + row_bytes * r;
        if (bits == 16) {
            rgb16_row(image, first + r, wide.data());
            for (std::size_t i = 0; i < wide.size(); ++i) {
                // Splitting by shifts gives low byte first whatever the byte order of the host.
                dst[2 * i] = static_cast<std::uint8_t>(wide[i]);
                dst[2 * i + 1] = static_cast<std::uint8_t>(wide[i] >> 8);
            }
        } else {
            rgb8_row(image, first + r, dst);
        }
    }
    z_stream z{};
    if (deflateInit2(&z, deflate_level, Z_DEFLATED, MAX_WBITS, 8, deflate_strategy) != Z_OK)
        return base::fail("deflate couldn't start");
    // Room for the worst case lets the single Z_FINISH call below complete the stream; the bound
    // is asked for after deflateInit2 because it depends on the stream's settings.
    std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(raw.size())));
    z.next_in = raw.data();
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&z, Z_FINISH);
    // The size is taken while the stream is still valid, and the status is tested only after
    // deflateEnd, so a failure frees zlib's state too.
    out.resize(z.total_out);
    deflateEnd(&z);
    if (status != Z_STREAM_END) return base::fail(fmt::format("deflate failed ({})", status));
    return out;
}

}  // namespace

// At width 6000 and 8 bits a row has 18000 bytes, so 1017999 / 18000 gives 56 rows, or 1008000
// bytes. The lower bound on `row` prevents a division by zero at width 0.
std::uint32_t rows_per_strip(std::uint32_t width, int bits) {
    const std::uint64_t row = std::max<std::uint64_t>(std::uint64_t{width} * 3 * (bits / 8), 1);
    return static_cast<std::uint32_t>(std::max<std::uint64_t>((1000000 + row - 1) / row, 1));
}

base::Result<std::vector<std::uint8_t>> encode_tiff(const Image& image, int bits, std::span<const std::uint8_t> icc,
                                                    std::span<const std::pair<std::uint16_t, std::string>> texts) {
    if (!encodable(image)) return base::fail("the TIFF encoder takes RGB images");
    if (bits != 8 && bits != 16) return base::fail("TIFF depth must be 8 or 16 bits");
    const std::uint32_t per_strip = rows_per_strip(image.width, bits);
    // Rounds up, with a shorter last strip: 4000 rows at 56 per strip make 72 strips, the last
    // with 24 rows. An empty image has none.
    const std::size_t strips = image.height == 0 ? 0 : (image.height + std::size_t{per_strip} - 1) / per_strip;

    std::vector<base::Result<std::vector<std::uint8_t>>> data(strips);
    // Each task writes only its own slot of `data`, sized beforehand, so no lock is needed. Errors
    // stay in the slots until the loop below looks at them in strip order.
    tbb::parallel_for(std::size_t{0}, strips, [&](std::size_t s) {
        const std::uint32_t first = static_cast<std::uint32_t>(s * per_strip);
        data[s] = deflate_strip(image, bits, first, std::min(per_strip, image.height - first));
    });

    // Header, strips, then the directory and the values that don't fit in its entries.
    std::vector<std::uint32_t> offsets, counts;
    std::uint64_t at = 8;
    for (const auto& strip : data) {
        if (!strip) return std::unexpected(strip.error());
        offsets.push_back(static_cast<std::uint32_t>(std::min<std::uint64_t>(at, UINT32_MAX)));
        counts.push_back(static_cast<std::uint32_t>(strip->size()));
        // An odd strip is followed by one padding byte: 101 bytes at offset 8 put the next strip
        // at 110. `counts` keeps the unpadded 101.
        at += strip->size() + (strip->size() & 1);
        if (at > std::numeric_limits<std::uint32_t>::max())
            return base::fail("the TIFF file would exceed 4 GiB");
    }

    std::vector<TiffEntry> entries;
    entries.push_back(longs(256, {image.width}));
    entries.push_back(longs(257, {image.height}));
    const auto b = static_cast<std::uint32_t>(bits);
    entries.push_back(shorts(258, {b, b, b}));
    entries.push_back(shorts(259, {8}));
    entries.push_back(shorts(262, {2}));
    entries.push_back(longs(273, offsets));
    entries.push_back(shorts(277, {3}));
    entries.push_back(longs(278, {per_strip}));
    entries.push_back(longs(279, counts));
    entries.push_back(one_over_one(282));
    entries.push_back(one_over_one(283));
    entries.push_back(shorts(296, {1}));
    entries.push_back(shorts(339, {1, 1, 1}));
    if (!icc.empty()) entries.push_back(TiffEntry{34675, undefined, static_cast<std::uint32_t>(icc.size()), {icc.begin(), icc.end()}});
    for (const auto& [tag, text] : texts) {
        // A tag that is already present wins, so a text can't replace a structural entry, and of
        // two texts with the same tag the first is kept.
        if (std::any_of(entries.begin(), entries.end(), [&](const TiffEntry& e) { return e.tag == tag; })) continue;
        const std::string plain = tiff_ascii(text);
        // The count includes the terminating zero, which is appended below.
        TiffEntry e{tag, ascii, static_cast<std::uint32_t>(plain.size() + 1), {plain.begin(), plain.end()}};
        e.bytes.push_back(0);
        entries.push_back(std::move(e));
    }
    // TIFF requires ascending tags within a directory, and the texts were appended in the caller's
    // order.
    std::stable_sort(entries.begin(), entries.end(), [](const TiffEntry& a, const TiffEntry& x) { return a.tag < x.tag; });

    const std::uint64_t ifd_at = at;
    // The directory takes 2 bytes for the entry count, 12 per entry and 4 for the next directory's
    // offset: 13 entries need 162 bytes. Values longer than 4 bytes start right behind it.
    std::uint64_t value_at = ifd_at + 2 + 12 * entries.size() + 4;
    std::uint64_t total = value_at;
    for (const auto& e : entries)
        if (e.bytes.size() > 4) total += e.bytes.size() + (e.bytes.size() & 1);
    // With the total within 32 bits, the narrowing casts of the directory and value offsets below
    // lose nothing.
    if (total > std::numeric_limits<std::uint32_t>::max()) return base::fail("the TIFF file would exceed 4 GiB");

    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(total));
    const std::uint8_t header[4] = {'I', 'I', 42, 0};
    out.insert(out.end(), header, header + 4);
    put32(out, static_cast<std::uint32_t>(ifd_at));
    for (auto& strip : data) {
        out.insert(out.end(), strip->begin(), strip->end());
        if (strip->size() & 1) out.push_back(0);
        // Swapping with an empty vector releases the strip's memory as soon as it has been copied;
        // clear() would keep the capacity.
        std::vector<std::uint8_t>().swap(*strip);
    }
    put16(out, static_cast<std::uint32_t>(entries.size()));
    std::vector<std::uint8_t> values;
    for (const auto& e : entries) {
        put16(out, e.tag);
        put16(out, e.type);
        put32(out, e.count);
        if (e.bytes.size() <= 4) {
            // Short values sit at the start of the 4-byte field with zeros behind them: a single
            // short 8 becomes 08 00 00 00.
            std::uint8_t inline_value[4] = {};
            std::memcpy(inline_value, e.bytes.data(), e.bytes.size());
            out.insert(out.end(), inline_value, inline_value + 4);
        } else {
            // The offset is where this value will land once `values` is appended. Padding odd
            // values keeps each of these offsets even, as `value_at` is even itself.
            put32(out, static_cast<std::uint32_t>(value_at + values.size()));
            values.insert(values.end(), e.bytes.begin(), e.bytes.end());
            if (e.bytes.size() & 1) values.push_back(0);
        }
    }
    // A zero offset for the next directory ends the chain.
    put32(out, 0);
    out.insert(out.end(), values.begin(), values.end());
    return out;
}

}  // namespace vantrel_io::export_
