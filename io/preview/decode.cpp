#include "io/preview/decode.hpp"

#include "io/preview/jpeg_data.hpp"
#include "io/preview/jpeg_eighth.hpp"

#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <csetjmp>
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace vantrel_io::preview {
namespace {

using vantrel_core::image::Image;

// Decoded pixels above this count are refused before anything is allocated.
constexpr std::uint64_t max_pixels = std::uint64_t{1} << 28;
// libjpeg's own working memory (a progressive frame's coefficients, say).
constexpr long max_decoder_memory = 1L << 30;
constexpr const char* ends_early_text = "the JPEG data ends before its image or is damaged";

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    std::array<char, JMSG_LENGTH_MAX> message;
    // libjpeg said the data ran out (it goes on with grey) or is damaged (with zeros).
    bool ended_early = false;
    // What libjpeg reads: left-over bytes are judged in it.
    std::span<const std::uint8_t> stream;
};

void on_error(j_common_ptr info) {
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, err->message.data());
    std::longjmp(err->jump, 1);
}

void on_message(j_common_ptr) {}

// Warnings are not failures, but those saying that data is missing or broken are remembered: a
// preview cut short is no preview of the photo.
void on_emit(j_common_ptr info, int level) {
    if (level >= 0) return;
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    if (vantrel_io::preview::warns_of_missing_data(*info, err->stream)) err->ended_early = true;
}

struct Decoder {
    jpeg_decompress_struct info{};
    ErrorManager err{};
    bool created = false;

    Decoder() {
        info.err = jpeg_std_error(&err.base);
        err.base.error_exit = on_error;
        err.base.output_message = on_message;
        err.base.emit_message = on_emit;
    }
    ~Decoder() {
        if (created) jpeg_destroy_decompress(&info);
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
};

enum class Step { ok, failed, no_frame };

// The functions that call into libjpeg hold only trivially destructible locals, so the long
// jump out of an error skips no destructor.
Step read_header(Decoder& d, std::span<const std::uint8_t> bytes) {
    if (setjmp(d.err.jump)) return Step::failed;
    jpeg_create_decompress(&d.info);
    d.created = true;
    d.info.mem->max_memory_to_use = max_decoder_memory;
    d.err.stream = bytes;
    jpeg_mem_src(&d.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    return jpeg_read_header(&d.info, FALSE) == JPEG_HEADER_OK ? Step::ok : Step::no_frame;
}

bool start(Decoder& d, unsigned numerator, unsigned denominator, J_COLOR_SPACE out_space) {
    if (setjmp(d.err.jump)) return false;
    d.info.scale_num = numerator;
    d.info.scale_denom = denominator;
    d.info.out_color_space = out_space;
    jpeg_calc_output_dimensions(&d.info);
    return true;
}

bool begin(Decoder& d) {
    if (setjmp(d.err.jump)) return false;
    jpeg_start_decompress(&d.info);
    return true;
}

// Reads rows into `out` (row_bytes each); the count of rows read, or -1 on an error.
long read_rows(Decoder& d, std::uint8_t* out, std::size_t row_bytes, JDIMENSION rows) {
    if (setjmp(d.err.jump)) return -1;
    JDIMENSION done = 0;
    while (d.info.output_scanline < rows) {
        JSAMPROW row = out + std::size_t{done} * row_bytes;
        const JDIMENSION n = jpeg_read_scanlines(&d.info, &row, 1);
        if (n == 0) break;
        done += n;
        // An arithmetic-coded scan reads zeros once it meets the marker after its data: met
        // before its last rows, whether they are a flat picture's or missing is the full
        // decoder's to tell.
        const int marker = d.info.unread_marker;
        const bool restart = d.info.restart_interval && marker >= JPEG_RST0 && marker <= JPEG_RST0 + 7;
        if (d.info.arith_code && marker != 0 && !restart && d.info.total_iMCU_rows - d.info.input_iMCU_row > 3)
            d.err.ended_early = true;
        // No preview either way: the rest isn't decoded.
        if (d.err.ended_early) break;
    }
    return static_cast<long>(done);
}

// What follows the last row, up to the end marker: read for the warnings it gives (bytes left
// after the scan's data). A marker libjpeg can't read there leaves the preview as it is.
void finish(Decoder& d) {
    if (setjmp(d.err.jump)) return;
    jpeg_finish_decompress(&d.info);
}

base::Error decoder_error(const Decoder& d) { return base::Error(std::string(d.err.message.data())); }

std::pair<unsigned, unsigned> power_of_two_scale(std::uint32_t long_side, std::uint32_t target) {
    for (const unsigned f : {8u, 4u, 2u})
        if (long_side / f >= target) return {1, f};
    return {1, 1};
}

std::pair<unsigned, unsigned> eighths_scale(std::uint32_t long_side, std::uint32_t target) {
    return {dct_eighths_for(long_side, target), 8};
}

// A scale M/8 by the long side; libjpeg rounds scaled sides up.
using Scale = std::pair<unsigned, unsigned>;

base::Result<Image> decode_at(std::span<const std::uint8_t> bytes, std::uint32_t target_long_side,
                              Scale (*choose)(std::uint32_t long_side, std::uint32_t target)) {
    Decoder d;
    switch (read_header(d, bytes)) {
        case Step::failed: return std::unexpected(decoder_error(d));
        case Step::no_frame: return base::fail("not a JPEG");
        case Step::ok: break;
    }
    const int components = d.info.num_components;
    const bool grey = components == 1 && d.info.data_precision <= 8;
    if (!grey && components != 3) {
        if (components == 1) return base::fail("unsupported JPEG pixels L16");
        if (components == 4) return base::fail("unsupported JPEG pixels CMYK32");
        return base::fail("unsupported JPEG pixels " + std::to_string(components) + " components");
    }
    // Each scan is a pass over the whole frame, at any scale.
    if (too_many_scans(d.info)) return base::fail(too_many_scans_text);
    if (components_missing(d.info)) return base::fail(ends_early_text);
    const auto [numerator, denominator] = choose(std::max(d.info.image_width, d.info.image_height), target_long_side);
    // At 1/8 only the blocks' DC terms count: read on their own, the rest skipped.
    if (numerator * 8 == denominator)
        if (auto eighth = decode_jpeg_eighth(d.info, bytes)) return std::move(*eighth);
    if (!start(d, numerator, denominator, grey ? JCS_GRAYSCALE : JCS_EXT_RGBA)) return std::unexpected(decoder_error(d));
    const std::uint32_t width = d.info.output_width;
    const std::uint32_t height = d.info.output_height;
    if (std::uint64_t{width} * height > max_pixels)
        return base::fail("JPEG too large: " + std::to_string(width) + " × " + std::to_string(height) + " px");
    if (!data_covers_frame(d.info))
        return base::fail("JPEG frame of " + std::to_string(d.info.image_width) + " × " +
                          std::to_string(d.info.image_height) + " px needs more data than the file holds");
    // Several arithmetic-coded scans are kept whole before the first row, and read zeros past
    // their data, valid or not: the full decoder tells them apart.
    if (d.info.arith_code && jpeg_has_multiple_scans(&d.info))
        return base::fail("JPEGs of several arithmetic-coded scans are left to the full decoder");
    if (!begin(d)) return std::unexpected(decoder_error(d));
    // A progressive frame's scans are all read once it starts: detail that never came is no
    // preview either.
    if (coefficients_missing(d.info)) return base::fail(ends_early_text);

    const std::size_t in_channels = grey ? 1 : 4;
    std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4);
    std::vector<std::uint8_t> grey_rows;
    if (grey) grey_rows.resize(std::size_t{width} * height);
    std::uint8_t* target = grey ? grey_rows.data() : pixels.data();
    const long rows = read_rows(d, target, std::size_t{width} * in_channels, height);
    if (rows < 0) return std::unexpected(decoder_error(d));
    if (!d.err.ended_early && static_cast<std::uint64_t>(rows) == height) finish(d);
    if (d.err.ended_early) return base::fail(ends_early_text);
    if (static_cast<std::uint64_t>(rows) < height || width == 0 || height == 0) return base::fail("JPEG size mismatch");
    if (grey) {
        for (std::size_t i = 0; i < grey_rows.size(); ++i) {
            std::uint8_t* p = pixels.data() + i * 4;
            p[0] = p[1] = p[2] = grey_rows[i];
            p[3] = 255;
        }
    }
    return Image::rgba8(width, height, std::move(pixels));
}

}  // namespace

unsigned dct_eighths_for(std::uint32_t long_side, std::uint32_t target_long_side) {
    unsigned m = 8;
    while (m > 1 && (std::uint64_t{long_side} * (m - 1) + 7) / 8 >= target_long_side) --m;
    return m;
}

base::Result<Image> decode_jpeg(std::span<const std::uint8_t> bytes, std::uint32_t target_long_side) {
    return decode_at(bytes, target_long_side, power_of_two_scale);
}

base::Result<Image> decode_jpeg_at_least(std::span<const std::uint8_t> bytes, std::uint32_t target_long_side) {
    return decode_at(bytes, target_long_side, eighths_scale);
}

}  // namespace vantrel_io::preview
