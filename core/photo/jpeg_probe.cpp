#include "core/photo/jpeg_probe.hpp"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace vantrel_core::photo::codecs {
namespace {

// What the first probe may commit (its coefficients and rows), and at least 16 MCU rows: most
// forged frames show their data's end in it. The next may commit the second figure, or twice the
// first's, whatever the data: fewer probes of a valid photo.
constexpr std::uint64_t first_probe_bytes = std::uint64_t{8} << 20;
constexpr std::uint64_t probe_bytes = std::uint64_t{96} << 20;
// iMCU rows at a scan's end in which its decoder may meet the marker after its data.
constexpr std::uint32_t end_rows = 3;

struct ProbeErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool broke_off = false;
};

[[noreturn]] void on_probe_error(j_common_ptr info) { std::longjmp(reinterpret_cast<ProbeErrors*>(info->err)->jump, 1); }
void on_probe_message(j_common_ptr) {}
void on_probe_emit(j_common_ptr info, int level) {
    if (level >= 0) return;
    const int code = info->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_MUST_RESYNC || code == JWRN_ARITH_BAD_CODE)
        reinterpret_cast<ProbeErrors*>(info->err)->broke_off = true;
}

// The offset of the frame header's height, or 0.
std::size_t frame_height_at(std::span<const std::uint8_t> file) {
    for (std::size_t at = 2; at + 9 < file.size();) {
        if (file[at] != 0xFF) return 0;
        const std::uint8_t code = file[at + 1];
        if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) return at + 5;
        if (code == 0xDA || code == 0xD9) return 0;
        at += 2 + (std::size_t{file[at + 2]} << 8 | file[at + 3]);
    }
    return 0;
}

struct Probe {
    ScanReach reach;
    std::size_t stride = 0;
};

// Decodes `bytes` into `rows` (as libjpeg's default output) with the scans' reach; false on an
// error. Only trivially destructible locals: libjpeg's errors jump out of it.
bool decode_rows(const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& rows, Probe& probe) {
    jpeg_decompress_struct info{};
    ProbeErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = on_probe_error;
    errors.manager.output_message = on_probe_message;
    errors.manager.emit_message = on_probe_emit;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.buffered_image = TRUE;
    jpeg_start_decompress(&info);
    probe.reach = read_scans(info, errors.broke_off);
    jpeg_start_output(&info, info.input_scan_number);
    probe.stride = std::size_t{info.output_width} * static_cast<std::size_t>(info.output_components);
    rows.resize(probe.stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rows.data() + std::size_t{info.output_scanline} * probe.stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_abort_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

ScanReach read_scans(jpeg_decompress_struct& info, const bool& broke_off) {
    const std::uint32_t mcu_rows = static_cast<std::uint32_t>(info.max_v_samp_factor) * DCTSIZE;
    const std::uint32_t rows = info.total_iMCU_rows;
    ScanReach reach;
    bool any_scan = false;
    // The iMCU row of the open scan in which its data ended, once it has (a plain value: GCC
    // takes an optional's value here for one read uninitialised).
    constexpr std::uint32_t not_ended = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t ended = not_ended;
    bool broken_before = broke_off;
    const auto close_scan = [&] {
        const std::uint32_t row = ended != not_ended ? ended * mcu_rows : info.image_height;
        if (ended != not_ended) reach.missing_from = std::min(reach.missing_from.value_or(row), row);
        any_scan = true;
        ended = not_ended;
        broken_before = broke_off;
    };
    for (;;) {
        const int got = jpeg_consume_input(&info);
        if (got == JPEG_ROW_COMPLETED && ended == not_ended) {
            const int marker = info.unread_marker;
            const bool restart = info.restart_interval && marker >= JPEG_RST0 && marker <= JPEG_RST0 + 7;
            const std::uint32_t row = info.input_iMCU_row - 1;
            if (((marker != 0 && !restart) || (broke_off && !broken_before)) && rows - row > end_rows) ended = row;
        } else if (got == JPEG_SCAN_COMPLETED) {
            close_scan();
        } else if (got == JPEG_REACHED_EOI || got == JPEG_SUSPENDED) {
            break;
        }
    }
    if (!any_scan) reach.missing_from = 0;
    return reach;
}

std::optional<bool> repeats_below(const std::uint8_t* rows, std::size_t stride, std::uint32_t width, std::uint32_t height,
                                  std::uint32_t mcu_width, std::uint32_t mcu_rows, std::uint32_t from) {
    if (width == 0 || mcu_rows == 0 || mcu_width == 0) return std::nullopt;
    // Past the MCU row the data ended in and one row of context below it.
    const std::uint32_t first = (from / mcu_rows + 2) * mcu_rows;
    const std::uint32_t last = height ? (height - 1) / mcu_rows * mcu_rows : 0;
    if (std::uint64_t{first} + 2 * mcu_rows > last) return std::nullopt;
    const std::size_t mcu_bytes = stride / width * mcu_width;
    const std::size_t mcus = (stride + mcu_bytes - 1) / mcu_bytes;
    for (std::uint32_t y = first; y < first + mcu_rows && mcus >= 4; ++y) {
        const std::uint8_t* row = rows + std::size_t{y} * stride;
        if (std::memcmp(row + 2 * mcu_bytes, row + mcu_bytes, (mcus - 3) * mcu_bytes) != 0) return false;
    }
    for (std::uint32_t y = first + mcu_rows; y < last; ++y)
        if (std::memcmp(rows + std::size_t{y} * stride, rows + std::size_t{y - mcu_rows} * stride, stride) != 0) return false;
    return true;
}

ScansVerdict probe_scans(std::span<const std::uint8_t> file, const jpeg_decompress_struct& header) {
    const std::uint32_t width = header.image_width, height = header.image_height;
    const std::uint32_t mcu_rows = static_cast<std::uint32_t>(header.max_v_samp_factor) * DCTSIZE;
    const std::uint32_t mcu_width = static_cast<std::uint32_t>(header.max_h_samp_factor) * DCTSIZE;
    const std::size_t height_at = frame_height_at(file);
    if (!height_at || width == 0 || height == 0 || mcu_rows == 0) return ScansVerdict::refuse;
    std::uint64_t blocks = 0;
    for (int c = 0; c < header.num_components; ++c)
        blocks += std::uint64_t{header.comp_info[c].width_in_blocks} * header.comp_info[c].height_in_blocks;
    // A probe's bytes per row of the frame: its coefficients and its output.
    const std::uint64_t per_row = blocks * sizeof(JBLOCK) / height + std::uint64_t{width} * std::max(header.num_components, 1) + 1;
    const auto whole_mcus = [&](std::uint64_t r) { return (r + mcu_rows - 1) / mcu_rows * mcu_rows; };
    std::uint64_t rows = whole_mcus(std::max<std::uint64_t>(16ull * mcu_rows, first_probe_bytes / per_row));
    // Rows every scan's data has been seen to reach: the whole frame is decoded once they are half.
    std::uint64_t reached = 0;
    std::vector<std::uint8_t> top(file.begin(), file.end()), decoded;
    while (rows < height && 2 * reached < height) {
        top[height_at] = std::uint8_t(rows >> 8);
        top[height_at + 1] = std::uint8_t(rows);
        Probe probe;
        if (!decode_rows(top, decoded, probe)) return ScansVerdict::damaged;
        const auto probed = static_cast<std::uint32_t>(rows);
        if (probe.reach.missing_from) {
            const std::uint32_t missing = *probe.reach.missing_from;
            const std::optional<bool> repeats = repeats_below(decoded.data(), probe.stride, width, probed, mcu_width, mcu_rows, missing);
            if (2 * std::uint64_t{missing} >= height) return ScansVerdict::decode;
            if (repeats == false) return ScansVerdict::refuse;
            // Rows that repeat count as shown, until a taller probe shows otherwise; too few
            // rows left past the data's end to tell show nothing yet.
            reached = repeats ? rows : missing;
        } else {
            reached = rows;
        }
        rows = whole_mcus(std::max<std::uint64_t>(2 * rows, probe_bytes / per_row));
    }
    return ScansVerdict::decode;
}

}  // namespace vantrel_core::photo::codecs
