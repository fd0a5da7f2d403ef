/*
 * Turns the records filled by the plug-in into frames, preview images and errors that the program
 * owns. Lengths are capped or compared with the real buffer sizes before use, and values that
 * stand for "not given" become empty optionals. Samples and pixels arrive already copied and are
 * moved through, so no result points into a record.
 */
#include "io/raw/record.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/unicode.hpp"

namespace vantrel_io::raw {
namespace {

// A field filled to its last byte has no NUL; the search then ends at 64 and stays inside the
// array.
std::string fixed_text(const std::uint8_t (&field)[64]) {
    const auto* begin = reinterpret_cast<const char*>(field);
    const auto* end = std::find(begin, begin + 64, '\0');
    return base::lossy_utf8(std::string_view(begin, static_cast<std::size_t>(end - begin)));
}

// Missing floats arrive as NaN, which fill_decode sets before it looks at the metadata.
std::optional<float> finite(float value) {
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

Area area(const std::uint32_t (&v)[4]) { return {v[0], v[1], v[2], v[3]}; }

}  // namespace

std::string error_reason(const RawErrorOutput& error) {
    // The minimum is taken in 64 bits before narrowing, so an oversized length is capped instead
    // of wrapped.
    const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(error.message_len, sizeof error.message));
    std::string_view text(reinterpret_cast<const char*>(error.message), length);
    if (!base::is_valid_utf8(text)) return {};
    return std::string(text);
}

irisel::RawError error_from_code(std::uint32_t code, const RawErrorOutput& error) {
    std::string reason = error_reason(error);
    if (code == code_unsupported) return irisel::RawError::unsupported(std::move(reason));
    if (code == code_invalid_frame) return irisel::RawError::invalid_frame(std::move(reason));
    return irisel::RawError::decode(std::move(reason));
}

std::expected<RawFrame, irisel::RawError> frame_from_record(const RawDecodeOutput& record,
                                                            std::vector<std::uint16_t> samples) {
    RawFrame frame;
    switch (record.cfa_kind) {
        // cfa_colors is a 6x6 grid stored by rows, so the second row of a 2x2 pattern starts at
        // index 6.
        case 0: frame.cfa = Bayer{{record.cfa_colors[0], record.cfa_colors[1], record.cfa_colors[6], record.cfa_colors[7]}}; break;
        case 1: {
            XTrans x;
            std::copy(std::begin(record.cfa_colors), std::end(record.cfa_colors), x.colors.begin());
            frame.cfa = x;
            break;
        }
        case 2: frame.cfa = Linear{}; break;
        // Reported as an invalid frame, which also keeps decode_with in raw_engines.cpp from
        // trying another engine.
        default: return std::unexpected(irisel::RawError::invalid_frame(fmt::format("unknown colour filter array {}", record.cfa_kind)));
    }
    frame.samples = std::move(samples);
    frame.width = record.width;
    frame.height = record.height;
    frame.crop_area = area(record.crop);
    frame.active_area = area(record.active_area);
    std::copy(std::begin(record.black_levels), std::end(record.black_levels), frame.black_levels.begin());
    frame.white_level = record.white_level;
    std::copy(std::begin(record.wb_multipliers), std::end(record.wb_multipliers), frame.white_balance.begin());
    std::copy(std::begin(record.color_matrix), std::end(record.color_matrix), frame.color_matrix.begin());
    // Code 6 becomes 5; 0, 1 and anything above 8 become 0, which is upright.
    frame.orientation = record.orientation >= 2 && record.orientation <= 8 ? static_cast<std::uint8_t>(record.orientation - 1) : 0;
    frame.make = fixed_text(record.make);
    frame.model = fixed_text(record.model);
    if (record.iso != 0) frame.iso = record.iso;
    frame.f_number = finite(record.f_number);
    frame.focal_length = finite(record.focal_length);
    frame.exposure_bias = finite(record.exposure_bias);
    // A zero in either part means no exposure time, so a stored one has no zero denominator.
    if (record.exposure_time[0] != 0 && record.exposure_time[1] != 0)
        frame.exposure_time = std::pair{record.exposure_time[0], record.exposure_time[1]};
    frame.bits_per_sample = record.bits_per_sample;
    return frame;
}

std::optional<irisel::RgbaImage8> preview_from_record(const RawPreviewOutput& record, std::vector<std::uint8_t> pixels) {
    // In 128 bits: no product of two 32-bit sizes and 4 can wrap there.
    const unsigned __int128 needed = static_cast<unsigned __int128>(record.width) * 4u * record.height;
    // A 160x120 preview needs 76800 bytes. Fewer means no preview; extra bytes are cut off below.
    if (needed > pixels.size()) return std::nullopt;
    pixels.resize(static_cast<std::size_t>(needed));
    return irisel::RgbaImage8(record.width, record.height, std::move(pixels));
}

}  // namespace vantrel_io::raw
