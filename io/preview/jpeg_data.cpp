#include "io/preview/jpeg_data.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

#include "io/preview/jpeg_leftover.hpp"

namespace vantrel_io::preview {

namespace {

// Whether a scan whose header's spectral start and successive approximation are `ss` and `ah`
// codes DC terms for the first time (every scan of a sequential frame does).
bool first_dc_scan(bool progressive, int ss, int ah) { return !progressive || (ss == 0 && ah == 0); }

// From `data`, the entropy-coded data of the scan whose header was read last: counted until a
// marker other than a restart; each scan header after it starts another scan, every other
// segment is skipped by its length, and the bytes outside a scan are nobody's data.
EntropyData count(const std::uint8_t* data, std::size_t size, bool progressive, bool first_scan_dc) {
    EntropyData out;
    out.scans = 1;
    bool in_scan = true, dc = first_scan_dc;
    std::size_t at = 0;
    while (at < size) {
        if (data[at] != 0xFF) {
            const void* next = std::memchr(data + at, 0xFF, size - at);
            const std::size_t end = next ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(next) - data) : size;
            if (in_scan) {
                out.bytes += end - at;
                if (dc) out.first_dc_bytes += end - at;
            }
            at = end;
            continue;
        }
        std::size_t code_at = at + 1;
        while (code_at < size && data[code_at] == 0xFF) ++code_at;
        if (code_at >= size) break;
        const std::uint8_t code = data[code_at];
        if (code == 0xD9) break;
        if (code == 0x00) {
            // A stuffed zero: the 0xFF before it is data.
            if (in_scan) {
                ++out.bytes;
                if (dc) ++out.first_dc_bytes;
            }
            at = code_at + 1;
            continue;
        }
        // A restart marker, SOI or TEM: no length follows.
        if ((code >= 0xD0 && code <= 0xD8) || code == 0x01) {
            at = code_at + 1;
            continue;
        }
        if (code_at + 2 >= size) break;
        const std::size_t length = std::size_t{data[code_at + 1]} << 8 | data[code_at + 2];
        const std::size_t segment = code_at + 1;
        if (length < 2) break;
        in_scan = code == 0xDA;
        if (in_scan) {
            ++out.scans;
            // Ns, then two bytes per component, then Ss, Se and Ah|Al.
            const std::size_t ns = segment + 2 < size ? data[segment + 2] : 0;
            const std::size_t ss_at = segment + 3 + 2 * ns;
            if (ss_at + 2 >= size || ss_at + 3 > segment + length) break;
            dc = first_dc_scan(progressive, data[ss_at], data[ss_at + 2] >> 4);
            for (std::size_t c = 0; c < ns; ++c) out.components.set(data[segment + 3 + 2 * c]);
        }
        at = segment + length;
    }
    return out;
}

}  // namespace

EntropyData entropy_data(const jpeg_decompress_struct& info) {
    if (!info.src || !info.src->next_input_byte) return {};
    return count(info.src->next_input_byte, info.src->bytes_in_buffer, info.progressive_mode,
                 first_dc_scan(info.progressive_mode, info.Ss, info.Ah));
}

std::uint64_t entropy_bytes(std::span<const std::uint8_t> data) { return count(data.data(), data.size(), false, true).bytes; }

bool data_covers_frame(const jpeg_decompress_struct& info) {
    if (!info.src) return false;
    std::uint64_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c)
        blocks += std::uint64_t{info.comp_info[c].width_in_blocks} * info.comp_info[c].height_in_blocks;
    const EntropyData data = entropy_data(info);
    // Adaptive arithmetic coding can code a block in a small fraction of a bit: held to the
    // encoder's measured best on a flat frame with a margin (bench/photo_file_probe prints it).
    if (info.arith_code) return blocks <= data.bytes * 8 * largest_arithmetic_blocks_per_bit;
    // Every block's DC term is coded once, in a first DC scan.
    if (info.progressive_mode) return blocks <= data.first_dc_bytes * 8;
    return blocks * 2 <= data.bytes * 8;
}

bool too_many_scans(const jpeg_decompress_struct& info) {
    return entropy_data(info).scans > vantrel_core::image::data_bounds::jpeg_scans;
}

// The SOS marker's code (jpeglib.h names only the end marker's).
constexpr int start_of_scan = 0xDA;

bool warns_of_missing_data(const jpeg_common_struct& info, std::span<const std::uint8_t> stream) {
    const int code = info.err->msg_code;
    if (code == JWRN_EXTRANEOUS_DATA) {
        // Bytes no marker starts, found while looking for the next marker: after a scan's data,
        // before the end marker or the next scan, they are padding or data the scan's decode
        // didn't take (or garbage it took for its own); between the header's segments they are
        // harmless junk.
        if (!info.is_decompressor) return false;
        const auto& decompressor = reinterpret_cast<const jpeg_decompress_struct&>(info);
        const int marker = info.err->msg_parm.i[1];
        if (decompressor.input_scan_number <= 0 || (marker != JPEG_EOI && marker != start_of_scan)) return false;
        // libjpeg stands at the marker's first 0xFF, the bytes it skipped just before.
        const std::uint8_t* at = decompressor.src ? decompressor.src->next_input_byte : nullptr;
        const auto discarded = static_cast<std::size_t>(std::max(info.err->msg_parm.i[0], 0));
        if (!at || at < stream.data() || at > stream.data() + stream.size()) return true;
        const auto to = static_cast<std::size_t>(at - stream.data());
        return discarded > to || !left_over_is_padding(stream, to - discarded, to);
    }
    return code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC || code == JWRN_HUFF_BAD_CODE ||
           code == JWRN_ARITH_BAD_CODE;
}

bool components_missing(const jpeg_decompress_struct& info) {
    if (info.progressive_mode || info.comps_in_scan >= info.num_components) return false;
    std::bitset<256> coded = entropy_data(info).components;
    for (int c = 0; c < info.comps_in_scan; ++c)
        if (info.cur_comp_info[c]) coded.set(static_cast<std::size_t>(info.cur_comp_info[c]->component_id));
    for (int c = 0; c < info.num_components; ++c)
        if (!coded.test(static_cast<std::size_t>(info.comp_info[c].component_id))) return true;
    return false;
}

bool coefficients_missing(const jpeg_decompress_struct& info) {
    if (!info.progressive_mode || !info.coef_bits) return false;
    // Each coefficient's last successive-approximation bit sent: -1 for none, 0 once whole.
    for (int c = 0; c < info.num_components; ++c)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (info.coef_bits[c][k] != 0) return true;
    return false;
}

}  // namespace vantrel_io::preview
