#pragma once
// One decoder per image format, each over the whole file held in memory. A failure says whether
// the decoder refused the file while being set up (its header) or while decoding the pixels.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <span>

#include "base/error.hpp"
#include "records/image/image.hpp"
#include "core/photo/decode_image.hpp"

namespace vantrel_core::photo::codecs {

// Larger images are refused before anything is allocated for them (largest_photo_file follows).
inline constexpr std::uint64_t max_pixels = std::uint64_t{1} << 29;

struct Failure {
    bool setup = false;
    base::Error error;
};

using Decoded = std::expected<image::Image, Failure>;

inline std::unexpected<Failure> setup_failure(std::string message) { return std::unexpected(Failure{true, base::Error(std::move(message))}); }
inline std::unexpected<Failure> decode_failure(std::string message) { return std::unexpected(Failure{false, base::Error(std::move(message))}); }
// None when the size is acceptable.
std::optional<std::unexpected<Failure>> refuse_size(std::uint64_t width, std::uint64_t height);

// Images up to this many bytes of samples are decoded whatever their data: a forged header
// commits no more than this before its data fails to decode.
inline constexpr std::uint64_t always_fillable_bytes = std::uint64_t{4} << 20;

// A header claiming more samples (`stored_bytes`, uncompressed) than `data_bytes` of the file's
// image data can fill at the format's largest compression `ratio` is refused before its image is
// allocated: "a {kind} of {w} × {h} px needs more data than the file holds". None when it fits.
std::optional<std::unexpected<Failure>> refuse_unfillable(std::string_view kind, std::uint64_t width,
                                                          std::uint64_t height, std::uint64_t stored_bytes,
                                                          std::uint64_t data_bytes, std::uint64_t ratio);

// `incomplete`, when given, is set when the file ended before the image (the rest is grey).
Decoded decode_jpeg(std::span<const std::uint8_t> file, SampleLayout layout = SampleLayout::stored,
                    bool* incomplete = nullptr);
Decoded decode_png(std::span<const std::uint8_t> file);
Decoded decode_tiff(std::span<const std::uint8_t> file);
Decoded decode_webp(std::span<const std::uint8_t> file);
Decoded decode_bmp(std::span<const std::uint8_t> file, bool* incomplete = nullptr);

}  // namespace vantrel_core::photo::codecs
