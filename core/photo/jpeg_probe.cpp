#include "core/photo/jpeg_probe.hpp"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace vantrel_core::photo::codecs {
namespace {

// Pixels of the top rows decoded: two megapixels, and at least 16 MCU rows.
constexpr std::uint64_t probe_pixels = std::uint64_t{2} << 20;

struct ProbeErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void on_probe_error(j_common_ptr info) { std::longjmp(reinterpret_cast<ProbeErrors*>(info->err)->jump, 1); }
void on_probe_message(j_common_ptr) {}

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

// Decodes `bytes` into `rows` (RGB or grey); false on an error. Only trivially destructible
// locals: libjpeg's errors jump out of it.
bool decode_rows(const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& rows, std::size_t& stride) {
    jpeg_decompress_struct info{};
    ProbeErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = on_probe_error;
    errors.manager.output_message = on_probe_message;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    stride = std::size_t{info.output_width} * static_cast<std::size_t>(info.output_components);
    rows.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rows.data() + std::size_t{info.output_scanline} * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_abort_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

bool jpeg_repeats_past_its_data(std::span<const std::uint8_t> file, std::uint32_t width, std::uint32_t height,
                                std::uint32_t mcu_width, std::uint32_t mcu_rows) {
    const std::size_t height_at = frame_height_at(file);
    if (!height_at || width == 0 || mcu_width == 0 || mcu_rows == 0) return false;
    const std::uint64_t wanted = std::max<std::uint64_t>(16ull * mcu_rows, (probe_pixels / width + mcu_rows - 1) / mcu_rows * mcu_rows);
    const auto rows = static_cast<std::uint32_t>(std::min<std::uint64_t>(height, wanted));
    std::vector<std::uint8_t> top(file.begin(), file.end()), decoded;
    top[height_at] = std::uint8_t(rows >> 8);
    top[height_at + 1] = std::uint8_t(rows);
    std::size_t stride = 0;
    if (!decode_rows(top, decoded, stride) || decoded.size() != stride * rows) return false;
    // From the second half's first MCU row to the last MCU row (whose edge the upsampling draws
    // apart), each row as the one an MCU above, the first of them MCU after MCU across but for
    // the first and last.
    const std::uint32_t from = (rows / 2 + mcu_rows - 1) / mcu_rows * mcu_rows;
    const std::uint32_t last = (rows - 1) / mcu_rows * mcu_rows;
    if (from + 2 * mcu_rows > last) return false;
    const std::size_t mcu_bytes = stride / width * mcu_width;
    const std::size_t mcus = (stride + mcu_bytes - 1) / mcu_bytes;
    for (std::uint32_t y = from; y < from + mcu_rows && mcus >= 4; ++y) {
        const std::uint8_t* row = decoded.data() + std::size_t{y} * stride;
        if (std::memcmp(row + 2 * mcu_bytes, row + mcu_bytes, (mcus - 3) * mcu_bytes) != 0) return false;
    }
    for (std::uint32_t y = from + mcu_rows; y < last; ++y)
        if (std::memcmp(decoded.data() + std::size_t{y} * stride, decoded.data() + std::size_t{y - mcu_rows} * stride, stride) != 0)
            return false;
    return true;
}

}  // namespace vantrel_core::photo::codecs
