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
#include "records/image/data_bounds.hpp"
#include "records/image/image.hpp"
#include "core/photo/decode_image.hpp"

namespace vantrel_core::photo::codecs {

// Larger images are refused before anything is allocated for them (largest_photo_file follows).
inline constexpr std::uint64_t max_pixels = std::uint64_t{1} << 29;

struct Failure {
    bool setup = false;
    base::Error error;
    // Set up as far as a header that is there but damaged or cut short: the file is of the
    // decoder's format, broken, not of a format no decoder takes.
    bool damaged = false;
};

using Decoded = std::expected<image::Image, Failure>;

inline std::unexpected<Failure> setup_failure(std::string message) { return std::unexpected(Failure{true, base::Error(std::move(message))}); }
inline std::unexpected<Failure> decode_failure(std::string message) { return std::unexpected(Failure{false, base::Error(std::move(message))}); }
inline std::unexpected<Failure> damage_failure(std::string message) {
    return std::unexpected(Failure{true, base::Error(std::move(message)), true});
}
// None when the size is acceptable.
std::optional<std::unexpected<Failure>> refuse_size(std::uint64_t width, std::uint64_t height);

// Images whose decode allocates up to this many bytes are decoded whatever their data: a forged
// header commits no more than this before its data fails to decode.
inline constexpr std::uint64_t always_fillable_bytes = image::data_bounds::always_fillable_bytes;

// What a header claims: the bytes its samples take as stored, uncompressed, and the bytes the
// decode will allocate for them (its output and the buffers it keeps beside it), which may be
// many times more (32-bit RGBA from 1-bit samples).
struct Claim {
    std::uint64_t stored = 0;
    std::uint64_t allocated = 0;
};

// A claim that allocates more than always_fillable_bytes while its samples as stored need more
// than `data_bytes` of image data really in the file (the coded stream up to its end, never the
// file's size) can fill at the compression's largest real `ratio` (stored bytes per coded byte)
// is refused before anything is allocated: "a {kind} of {w} × {h} px needs more data than the
// file holds". None when it fits.
std::optional<std::unexpected<Failure>> refuse_unfillable(std::string_view kind, std::uint64_t width,
                                                          std::uint64_t height, Claim claim,
                                                          std::uint64_t data_bytes, std::uint64_t ratio);
std::unexpected<Failure> unfillable(std::string_view kind, std::uint64_t width, std::uint64_t height);

// Rows from `first` down, which the file's data never reached, set to mid-grey (in the image's
// own layout, alpha opaque): what an incomplete photo shows where its data ends.
void fill_missing_rows(image::Image& image, std::uint32_t first);
// Rows [first, end) alone: a strip or tile that didn't decode, with rows after it that did.
void fill_missing_rows(image::Image& image, std::uint32_t first, std::uint32_t end);

// `incomplete`, when given, is set when the image's data ended (or broke off) before the image
// did: the decode stops at its first error and the rows it never reached show grey. `damaged`,
// when given, is set besides where the data broke down within a whole file rather than ending
// with a file cut short.
Decoded decode_jpeg(std::span<const std::uint8_t> file, SampleLayout layout = SampleLayout::stored,
                    bool* incomplete = nullptr, bool* damaged = nullptr);
Decoded decode_png(std::span<const std::uint8_t> file, bool* incomplete = nullptr);
Decoded decode_tiff(std::span<const std::uint8_t> file, bool* incomplete = nullptr, bool* damaged = nullptr);
Decoded decode_webp(std::span<const std::uint8_t> file, bool* incomplete = nullptr);
Decoded decode_bmp(std::span<const std::uint8_t> file, bool* incomplete = nullptr);

}  // namespace vantrel_core::photo::codecs
