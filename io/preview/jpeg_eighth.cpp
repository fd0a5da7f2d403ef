#include "io/preview/jpeg_eighth.hpp"

#include "io/preview/jpeg_data.hpp"
#include "io/preview/jpeg_leftover.hpp"

#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <vector>

namespace vantrel_io::preview {
namespace {

using vantrel_core::image::Image;

// Codes (and, for AC terms, code and extra bits together) up to this long are looked up at once.
constexpr int lut_bits = 12;
constexpr int max_components = 3;
// Zero bytes after the entropy data: a block reads at most 64 × 32 bits past its start (and a
// word more), and the decoder checks the position after each block.
constexpr std::size_t padding = 512;
// Decoded pixels above this count are left to libjpeg, which refuses them with its message.
constexpr std::uint64_t largest_output = std::uint64_t{1} << 28;

// One Huffman table: codes up to lut_bits long in `fast` (symbol | length << 8; 0 for longer
// codes), longer ones by the canonical rule (maxcode per length).
struct Huffman {
    std::array<std::uint16_t, 1 << lut_bits> fast{};
    std::array<std::int32_t, 18> maxcode{};
    std::array<std::int32_t, 17> offset{};
    std::array<std::uint8_t, 256> values{};

    // As libjpeg checks them: no code of all ones, DC sizes up to 15.
    bool build(const JHUFF_TBL& table, bool dc) {
        std::array<std::uint16_t, 256> codes{};
        std::array<std::uint8_t, 256> lengths{};
        std::int32_t code = 0;
        std::size_t k = 0;
        for (int length = 1; length <= 16; ++length) {
            for (int i = 0; i < table.bits[length]; ++i) {
                if (k >= 256) return false;
                codes[k] = static_cast<std::uint16_t>(code);
                lengths[k] = static_cast<std::uint8_t>(length);
                ++k, ++code;
            }
            if (code >= (std::int32_t{1} << length)) return false;
            code <<= 1;
        }
        std::copy(std::begin(table.huffval), std::end(table.huffval), values.begin());
        if (dc && std::any_of(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), [](std::uint8_t v) { return v > 15; }))
            return false;
        std::size_t p = 0;
        for (int length = 1; length <= 16; ++length) {
            if (table.bits[length]) {
                offset[length] = static_cast<std::int32_t>(p) - codes[p];
                p += table.bits[length];
                maxcode[length] = codes[p - 1];
            } else {
                maxcode[length] = -1;
            }
        }
        maxcode[17] = 0x7FFFFFFF;
        for (std::size_t i = 0; i < k; ++i) {
            if (lengths[i] > lut_bits) continue;
            const int spare = lut_bits - lengths[i];
            const std::uint16_t entry = static_cast<std::uint16_t>(values[i] | lengths[i] << 8);
            std::fill_n(fast.begin() + (std::size_t{codes[i]} << spare), std::size_t{1} << spare, entry);
        }
        return true;
    }

    // The symbol of the code at the top of `bits` and its length; length 0 for no code.
    std::pair<int, int> decode(std::uint32_t bits) const {
        if (const std::uint16_t e = fast[bits >> (32 - lut_bits)]) return {e & 0xFF, e >> 8};
        for (int length = lut_bits + 1; length <= 16; ++length) {
            const auto code = static_cast<std::int32_t>(bits >> (32 - length));
            if (code <= maxcode[length]) {
                const std::int32_t at = code + offset[length];
                if (at < 0 || at > 255) return {0, 0};
                return {values[static_cast<std::size_t>(at)], length};
            }
        }
        return {0, 0};
    }
};

// AC terms are only skipped: a code and its extra bits together, and how far the term index moves
// (to 64 at the end of the block), as libjpeg reads them (a zero size other than a run of 16 ends
// the block).
struct AcSkip {
    struct Entry {
        std::uint8_t bits = 0;  // 0: not in the table
        std::uint8_t advance = 0;
    };
    std::array<Entry, 1 << lut_bits> fast{};
    Huffman codes;

    static int advance_of(int symbol) {
        const int run = symbol >> 4, size = symbol & 15;
        if (size) return run + 1;
        return run == 15 ? 16 : 64;
    }

    bool build(const JHUFF_TBL& table) {
        if (!codes.build(table, false)) return false;
        for (std::size_t i = 0; i < fast.size(); ++i) {
            const std::uint16_t e = codes.fast[i];
            if (!e) continue;
            const int symbol = e & 0xFF, length = e >> 8, total = length + (symbol & 15);
            if (total <= lut_bits)
                fast[i] = {static_cast<std::uint8_t>(total), static_cast<std::uint8_t>(advance_of(symbol))};
        }
        return true;
    }
};

// The entropy-coded data with its byte stuffing removed, and where each restart marker stood.
struct Entropy {
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> restarts;
    std::size_t size = 0;  // without the padding
    // Where, in the data unstuffed, the end marker's 0xFF bytes begin.
    std::size_t end = 0;
};

std::optional<Entropy> unstuff(std::span<const std::uint8_t> data) {
    Entropy out;
    out.bytes.reserve(data.size() + padding);
    std::size_t i = 0;
    const std::size_t n = data.size();
    for (;;) {
        const auto* at = static_cast<const std::uint8_t*>(std::memchr(data.data() + i, 0xFF, n - i));
        const std::size_t run_end = at ? static_cast<std::size_t>(at - data.data()) : n;
        out.bytes.insert(out.bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
                         data.begin() + static_cast<std::ptrdiff_t>(run_end));
        if (!at) return std::nullopt;  // no marker after the data: cut short
        i = run_end + 1;
        while (i < n && data[i] == 0xFF) ++i;  // fill bytes
        if (i >= n) return std::nullopt;
        const std::uint8_t marker = data[i++];
        if (marker == 0xD9) {
            out.end = run_end;
            break;
        }
        if (marker == 0x00) out.bytes.push_back(0xFF);
        else if (marker >= 0xD0 && marker <= 0xD7) out.restarts.push_back(out.bytes.size());
        else return std::nullopt;  // another scan, a DNL: libjpeg's
    }
    out.size = out.bytes.size();
    out.bytes.resize(out.size + padding, 0);
    return out;
}

struct Component {
    int h = 1, v = 1;
    std::uint32_t blocks_wide = 0, blocks_high = 0;
    int quant = 1;
    const Huffman* dc = nullptr;
    const AcSkip* ac = nullptr;
    std::vector<std::int16_t> dc_terms;  // one per block, row after row
};

// The bits of the entropy data, the next ones at the top of a 64-bit word that holds at least 32
// of them after `fill`: a table look-up and a shift per code.
class Reader {
public:
    // At the bit `from` of the data.
    Reader(const Entropy& e, std::uint64_t from)
        : base_(e.bytes.data()), at_(base_ + from / 8), end_(base_ + e.size) {
        fill();
        skip(static_cast<unsigned>(from % 8));
    }
    void fill() {
        if (held_ >= 32) return;
        std::uint64_t word;
        std::memcpy(&word, at_, sizeof word);
        bits_ |= std::byteswap(word) >> held_;
        at_ += (63 - held_) >> 3;
        held_ |= 56;
    }
    std::uint32_t peek() const { return static_cast<std::uint32_t>(bits_ >> 32); }
    void skip(unsigned n) {
        bits_ <<= n;
        held_ -= n;
    }
    // Past the data: a cut-short stream, left to libjpeg. The padding holds a block's reads.
    bool overrun() const { return at_ > end_ + 8; }
    std::uint64_t position() const { return static_cast<std::uint64_t>(at_ - base_) * 8 - held_; }

private:
    const std::uint8_t* base_;
    const std::uint8_t* at_;
    const std::uint8_t* end_;
    std::uint64_t bits_ = 0;
    unsigned held_ = 0;
};

// One block: its DC difference, the AC terms read past. False on a code no table holds.
bool read_block(Reader& r, const Huffman& dc, const AcSkip& ac, int& diff) {
    r.fill();
    const auto [size, length] = dc.decode(r.peek());
    if (!length) return false;
    // A code and its size together take at most 16 + 15 bits.
    r.skip(static_cast<unsigned>(length));
    diff = 0;
    if (size) {
        const auto v = static_cast<int>(r.peek() >> (32 - size));
        r.skip(static_cast<unsigned>(size));
        diff = v < (1 << (size - 1)) ? v - (1 << size) + 1 : v;
    }
    for (int k = 1; k < 64;) {
        r.fill();
        const std::uint32_t bits = r.peek();
        const AcSkip::Entry e = ac.fast[bits >> (32 - lut_bits)];
        if (e.bits) {
            r.skip(e.bits);
            k += e.advance;
            continue;
        }
        const auto [symbol, code_length] = ac.codes.decode(bits);
        if (!code_length) return false;
        r.skip(static_cast<unsigned>(code_length + (symbol & 15)));
        k += AcSkip::advance_of(symbol);
    }
    return true;
}

// Where a block of an MCU goes: its component and its place among that component's blocks.
struct BlockPlace {
    std::uint8_t component = 0, dx = 0, dy = 0;
};

struct Scan {
    std::vector<Component> components;
    bool interleaved = true;
    std::uint32_t mcus_wide = 0, mcus_high = 0;
    std::vector<BlockPlace> mcu_blocks;
    std::uint64_t mcus() const { return std::uint64_t{mcus_wide} * mcus_high; }
};

// One MCU's DC differences into `out`. False on a code no table holds, or past the data.
bool read_mcu(const Scan& scan, Reader& r, std::int16_t* out) {
    for (std::size_t b = 0; b < scan.mcu_blocks.size(); ++b) {
        const Component& comp = scan.components[scan.mcu_blocks[b].component];
        int diff = 0;
        if (!read_block(r, *comp.dc, *comp.ac, diff) || r.overrun()) return false;
        out[b] = static_cast<std::int16_t>(diff);
    }
    return true;
}

// MCUs [first, end) from the bit `from` into `diffs` (all MCUs' differences in order); `after`,
// if given, is set to the bit after the last.
bool read_mcus(const Scan& scan, const Entropy& e, std::uint64_t from, std::uint64_t first, std::uint64_t end,
               std::vector<std::int16_t>& diffs, std::uint64_t* after = nullptr) {
    Reader r(e, from);
    const std::size_t per_mcu = scan.mcu_blocks.size();
    for (std::uint64_t m = first; m < end; ++m)
        if (!read_mcu(scan, r, diffs.data() + m * per_mcu)) return false;
    if (after) *after = r.position();
    return true;
}

// A stretch of the data decoded on the guess that an MCU starts at its first bit. A wrong guess
// falls in step with the true MCUs after a while (Huffman codes resynchronise), or meets a code
// no table holds and starts over a bit later; from an MCU start that the true decode also
// reaches, both decode the same. The guess runs until an MCU starts at `until` or later.
struct Guess {
    std::vector<std::uint64_t> starts;  // each MCU's first bit
    std::vector<std::int16_t> diffs;
    std::uint64_t end = 0;  // where the MCU after the last starts
};

Guess guess(const Scan& scan, const Entropy& e, std::uint64_t from, std::uint64_t until, std::uint64_t expected) {
    Guess g;
    const std::size_t per_mcu = scan.mcu_blocks.size();
    g.starts.reserve(expected);
    g.diffs.reserve(expected * per_mcu);
    std::array<std::int16_t, 10> mcu{};
    std::uint64_t at = from;
    Reader r(e, at);
    while (at < until) {
        if (!read_mcu(scan, r, mcu.data())) {
            // The data's end: what came before stands.
            if (r.overrun()) break;
            g.starts.clear();
            g.diffs.clear();
            r = Reader(e, ++at);
            continue;
        }
        g.starts.push_back(at);
        g.diffs.insert(g.diffs.end(), mcu.begin(), mcu.begin() + static_cast<std::ptrdiff_t>(per_mcu));
        at = r.position();
    }
    g.end = at;
    return g;
}

// Without restart markers: stretches guessed side by side, then joined in order. The true decode
// runs on from the end of what it has until it meets an MCU start of the next stretch's guess,
// and takes the guess from there; only those few MCUs are decoded twice. `after` is set to the bit
// after the last MCU.
bool read_in_stretches(const Scan& scan, const Entropy& e, std::vector<std::int16_t>& diffs, std::uint64_t& after) {
    const std::uint64_t bits = std::uint64_t{e.size} * 8, mcus = scan.mcus();
    const std::size_t per_mcu = scan.mcu_blocks.size();
    const std::size_t stretches = std::clamp<std::size_t>(e.size / (1 << 20), 1, 4);
    if (stretches == 1) return read_mcus(scan, e, 0, 0, mcus, diffs, &after);
    std::vector<Guess> guesses(stretches);
    tbb::parallel_for(std::size_t{0}, stretches, [&](std::size_t s) {
        const std::uint64_t from = bits * s / stretches / 8 * 8;
        const std::uint64_t until = s + 1 == stretches ? bits : bits * (s + 1) / stretches / 8 * 8;
        guesses[s] = guess(scan, e, from, until, mcus / stretches + mcus / stretches / 8);
    });
    std::uint64_t done = 0, at = 0;  // MCUs known, and where the next one starts
    for (const Guess& g : guesses) {
        auto next = std::lower_bound(g.starts.begin(), g.starts.end(), at);
        while (done < mcus) {
            if (next != g.starts.end() && *next == at) {
                const auto j = static_cast<std::size_t>(next - g.starts.begin());
                const std::uint64_t n = std::min<std::uint64_t>(g.starts.size() - j, mcus - done);
                std::copy_n(g.diffs.begin() + static_cast<std::ptrdiff_t>(j * per_mcu), n * per_mcu,
                            diffs.begin() + static_cast<std::ptrdiff_t>(done * per_mcu));
                done += n;
                at = j + n < g.starts.size() ? g.starts[j + n] : g.end;
                break;
            }
            if (at >= g.end) break;
            Reader r(e, at);
            if (!read_mcu(scan, r, diffs.data() + done * per_mcu)) return false;
            ++done;
            at = r.position();
            while (next != g.starts.end() && *next < at) ++next;
        }
    }
    after = at;
    return done == mcus || read_mcus(scan, e, at, done, mcus, diffs, &after);
}

// The DC terms from their differences: a predictor per component, from zero at each restart.
void place(Scan& scan, const std::vector<std::int16_t>& diffs, std::uint64_t interval) {
    const std::size_t per_mcu = scan.mcu_blocks.size();
    std::array<int, max_components> predictors{};
    const std::int16_t* d = diffs.data();
    for (std::uint64_t m = 0; m < scan.mcus(); ++m) {
        if (interval && m % interval == 0) predictors = {};
        const auto mx = static_cast<std::uint32_t>(m % scan.mcus_wide);
        const auto my = static_cast<std::uint32_t>(m / scan.mcus_wide);
        for (std::size_t b = 0; b < per_mcu; ++b, ++d) {
            const BlockPlace at = scan.mcu_blocks[b];
            Component& comp = scan.components[at.component];
            predictors[at.component] += *d;
            const std::size_t hs = scan.interleaved ? static_cast<unsigned>(comp.h) : 1;
            const std::size_t vs = scan.interleaved ? static_cast<unsigned>(comp.v) : 1;
            const std::size_t x = mx * hs + at.dx, y = my * vs + at.dy;
            // As libjpeg keeps it: a 16-bit coefficient.
            comp.dc_terms[y * comp.blocks_wide + x] = static_cast<std::int16_t>(predictors[at.component]);
        }
    }
}

// libjpeg's 1 × 1 inverse DCT with its range limit (which wraps far outside the sample range).
std::uint8_t sample_of(std::int16_t term, int quant) {
    const int value = ((term * quant + 4) >> 3) & 1023;
    if (value < 128) return static_cast<std::uint8_t>(value + 128);
    if (value < 512) return 255;
    if (value < 896) return 0;
    return static_cast<std::uint8_t>(value - 896);
}

// libjpeg's YCbCr to RGB in fixed point.
struct YccTables {
    std::array<int, 256> cr_r{}, cb_b{}, cr_g{}, cb_g{};
    YccTables() {
        constexpr int bits = 16;
        constexpr std::int64_t half = std::int64_t{1} << (bits - 1);
        const auto fix = [](double x) { return static_cast<std::int64_t>(x * (1 << bits) + 0.5); };
        for (int i = 0; i < 256; ++i) {
            const std::int64_t x = i - 128;
            cr_r[i] = static_cast<int>((fix(1.40200) * x + half) >> bits);
            cb_b[i] = static_cast<int>((fix(1.77200) * x + half) >> bits);
            cr_g[i] = static_cast<int>(-fix(0.71414) * x);
            cb_g[i] = static_cast<int>(-fix(0.34414) * x + half);
        }
    }
};

std::uint8_t clamp_sample(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

std::optional<Scan> scan_of(const jpeg_decompress_struct& info, std::array<Huffman, 4>& dc, std::array<AcSkip, 4>& ac) {
    if (info.progressive_mode || info.arith_code || info.data_precision != 8) return std::nullopt;
    if (info.num_components != 1 && info.num_components != 3) return std::nullopt;
    if (info.comps_in_scan != info.num_components || info.Ss != 0 || info.Se != 63 || info.Ah != 0 || info.Al != 0)
        return std::nullopt;
    if (info.num_components == 1 ? info.jpeg_color_space != JCS_GRAYSCALE : info.jpeg_color_space != JCS_YCbCr)
        return std::nullopt;
    if (info.image_width == 0 || info.image_height == 0) return std::nullopt;
    std::array<bool, 4> dc_built{}, ac_built{};
    Scan scan;
    scan.interleaved = info.comps_in_scan > 1;
    const int max_h = info.max_h_samp_factor, max_v = info.max_v_samp_factor;
    if (max_h < 1 || max_v < 1) return std::nullopt;
    for (int i = 0; i < info.comps_in_scan; ++i) {
        const jpeg_component_info* ci = info.cur_comp_info[i];
        // The scan's order must be the frame's, which the output's channels follow.
        if (!ci || ci != &info.comp_info[i]) return std::nullopt;
        const int d = ci->dc_tbl_no, a = ci->ac_tbl_no, q = ci->quant_tbl_no;
        if (d < 0 || d > 3 || a < 0 || a > 3 || q < 0 || q > 3) return std::nullopt;
        if (!info.dc_huff_tbl_ptrs[d] || !info.ac_huff_tbl_ptrs[a] || !info.quant_tbl_ptrs[q]) return std::nullopt;
        if (!dc_built[d] && !(dc_built[d] = dc[d].build(*info.dc_huff_tbl_ptrs[d], true))) return std::nullopt;
        if (!ac_built[a] && !(ac_built[a] = ac[a].build(*info.ac_huff_tbl_ptrs[a]))) return std::nullopt;
        Component comp;
        comp.h = ci->h_samp_factor;
        comp.v = ci->v_samp_factor;
        if (comp.h < 1 || comp.v < 1 || max_h % comp.h || max_v % comp.v) return std::nullopt;
        comp.quant = info.quant_tbl_ptrs[q]->quantval[0];
        comp.dc = &dc[d];
        comp.ac = &ac[a];
        scan.components.push_back(std::move(comp));
    }
    // libjpeg's limit on the blocks of one MCU.
    int blocks = 0;
    for (const auto& comp : scan.components) blocks += comp.h * comp.v;
    if (scan.components.size() > 1 && blocks > 10) return std::nullopt;
    if (scan.interleaved) {
        scan.mcus_wide = (info.image_width + 8u * max_h - 1) / (8u * max_h);
        scan.mcus_high = (info.image_height + 8u * max_v - 1) / (8u * max_v);
        for (auto& comp : scan.components) {
            comp.blocks_wide = scan.mcus_wide * static_cast<unsigned>(comp.h);
            comp.blocks_high = scan.mcus_high * static_cast<unsigned>(comp.v);
        }
    } else {
        auto& comp = scan.components[0];
        const std::uint64_t width = (std::uint64_t{info.image_width} * comp.h + max_h - 1) / max_h;
        const std::uint64_t height = (std::uint64_t{info.image_height} * comp.v + max_v - 1) / max_v;
        comp.blocks_wide = static_cast<std::uint32_t>((width + 7) / 8);
        comp.blocks_high = static_cast<std::uint32_t>((height + 7) / 8);
        scan.mcus_wide = comp.blocks_wide;
        scan.mcus_high = comp.blocks_high;
    }
    for (std::size_t c = 0; c < scan.components.size(); ++c) {
        auto& comp = scan.components[c];
        comp.dc_terms.assign(std::size_t{comp.blocks_wide} * comp.blocks_high, 0);
        const int hs = scan.interleaved ? comp.h : 1, vs = scan.interleaved ? comp.v : 1;
        for (int dy = 0; dy < vs; ++dy)
            for (int dx = 0; dx < hs; ++dx)
                scan.mcu_blocks.push_back({static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(dx), static_cast<std::uint8_t>(dy)});
    }
    return scan;
}

}  // namespace

std::optional<Image> decode_jpeg_eighth(const jpeg_decompress_struct& header, std::span<const std::uint8_t> bytes) {
    if (!header.src || !header.src->next_input_byte) return std::nullopt;
    const auto* begin = header.src->next_input_byte;
    if (begin < bytes.data() || begin + header.src->bytes_in_buffer != bytes.data() + bytes.size()) return std::nullopt;
    const std::uint32_t width = (header.image_width + 7) / 8, height = (header.image_height + 7) / 8;
    if (std::uint64_t{width} * height > largest_output || !data_covers_frame(header)) return std::nullopt;

    std::array<Huffman, 4> dc;
    std::array<AcSkip, 4> ac;
    auto scan = scan_of(header, dc, ac);
    if (!scan) return std::nullopt;
    auto entropy = unstuff(std::span(begin, header.src->bytes_in_buffer));
    if (!entropy) return std::nullopt;

    // Without restart markers, stretches guessed side by side; with them, whole intervals.
    const std::uint64_t mcus = scan->mcus();
    const std::uint64_t interval = header.restart_interval;
    std::vector<std::int16_t> diffs(mcus * scan->mcu_blocks.size());
    std::uint64_t after = 0;
    if (interval == 0) {
        if (!entropy->restarts.empty() || !read_in_stretches(*scan, *entropy, diffs, after)) return std::nullopt;
    } else {
        const std::uint64_t intervals = (mcus + interval - 1) / interval;
        if (entropy->restarts.size() != intervals - 1) return std::nullopt;
        std::atomic<bool> ok{true};
        tbb::parallel_for(std::uint64_t{0}, intervals, [&](std::uint64_t i) {
            const std::uint64_t from = i == 0 ? 0 : std::uint64_t{entropy->restarts[i - 1]} * 8;
            std::uint64_t* last = i + 1 == intervals ? &after : nullptr;
            if (!read_mcus(*scan, *entropy, from, i * interval, std::min(mcus, (i + 1) * interval), diffs, last)) ok = false;
        });
        if (!ok) return std::nullopt;
    }
    // Bytes left after the last MCU, before the end marker: padding, or data the scan didn't
    // take (or garbage it took for its own), judged as libjpeg's count of them is.
    if (const std::size_t left = entropy->size - std::min<std::size_t>((after + 7) / 8, entropy->size)) {
        const std::span data(begin, header.src->bytes_in_buffer);
        // The same bytes as they stand in the stream, its stuffed zeros among them.
        std::size_t from = entropy->end;
        for (std::size_t k = 0; k < left; ++k) {
            if (from >= 2 && data[from - 1] == 0x00 && data[from - 2] == 0xFF) from -= 2;
            else if (from >= 1 && data[from - 1] != 0xFF) from -= 1;
            else return std::nullopt;
        }
        const auto at = static_cast<std::size_t>(begin - bytes.data());
        if (!left_over_is_padding(bytes, at + from, at + entropy->end)) return std::nullopt;
    }
    place(*scan, diffs, interval);

    // Each block one sample; subsampled components repeated over the pixels they cover.
    const int max_h = header.max_h_samp_factor, max_v = header.max_v_samp_factor;
    std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4);
    static const YccTables ycc;
    tbb::parallel_for(std::uint32_t{0}, height, [&](std::uint32_t y) {
        std::array<const std::int16_t*, max_components> rows{};
        std::array<int, max_components> steps{};
        for (std::size_t c = 0; c < scan->components.size(); ++c) {
            const Component& comp = scan->components[c];
            const std::size_t by = std::size_t{y} * static_cast<unsigned>(comp.v) / static_cast<unsigned>(max_v);
            rows[c] = comp.dc_terms.data() + by * comp.blocks_wide;
            steps[c] = max_h / comp.h;
        }
        std::uint8_t* out = pixels.data() + std::size_t{y} * width * 4;
        if (scan->components.size() == 1) {
            const int quant = scan->components[0].quant;
            for (std::uint32_t x = 0; x < width; ++x, out += 4) {
                out[0] = out[1] = out[2] = sample_of(rows[0][x], quant);
                out[3] = 255;
            }
            return;
        }
        const int qy = scan->components[0].quant, qb = scan->components[1].quant, qr = scan->components[2].quant;
        for (std::uint32_t x = 0; x < width; ++x, out += 4) {
            const int luma = sample_of(rows[0][x / static_cast<unsigned>(steps[0])], qy);
            const int cb = sample_of(rows[1][x / static_cast<unsigned>(steps[1])], qb);
            const int cr = sample_of(rows[2][x / static_cast<unsigned>(steps[2])], qr);
            out[0] = clamp_sample(luma + ycc.cr_r[cr]);
            out[1] = clamp_sample(luma + ((ycc.cb_g[cb] + ycc.cr_g[cr]) >> 16));
            out[2] = clamp_sample(luma + ycc.cb_b[cb]);
            out[3] = 255;
        }
    });
    return Image::rgba8(width, height, std::move(pixels));
}

}  // namespace vantrel_io::preview
