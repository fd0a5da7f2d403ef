/*
 * Guards that decoders run on a header's claims before they allocate pixels, and the fill for rows
 * a decode never reached. The guards return nothing when decoding may go on, else a Failure for
 * the caller to return. decode_webp checks the size first, then the data, and fills after its
 * colour conversion, so the grey is written as it will show.
 */
#include "core/photo/codecs.hpp"

#include <fmt/format.h>

#include <limits>
#include <type_traits>

namespace vantrel_core::photo::codecs {

std::optional<std::unexpected<Failure>> refuse_size(std::uint64_t width, std::uint64_t height) {
    if (width == 0 || height == 0) return setup_failure("the image has no pixels");
    // A file of a format decoded here, its header read: too large, not of a format no decoder takes.
    if (width * height > max_pixels) return decode_failure(fmt::format("the image is too large ({} × {} px)", width, height));
    return std::nullopt;
}

std::unexpected<Failure> unfillable(std::string_view kind, std::uint64_t width, std::uint64_t height) {
    return decode_failure(fmt::format("a {} of {} × {} px needs more data than the file holds", kind, width, height));
}

std::optional<std::unexpected<Failure>> refuse_unfillable(std::string_view kind, std::uint64_t width,
                                                          std::uint64_t height, Claim claim,
                                                          std::uint64_t data_bytes, std::uint64_t ratio) {
    // Past this exemption the data needed is rounded up: 4000 × 3000 px of RGB store 36,000,000
    // bytes, which at a ratio of 4096 need 8790 coded bytes, so 8789 are refused. `ratio` must not
    // be zero.
    if (claim.allocated <= always_fillable_bytes) return std::nullopt;
    // Divided, not multiplied: a ratio times a size can't overflow this way.
    if ((claim.stored + ratio - 1) / ratio <= data_bytes) return std::nullopt;
    return unfillable(kind, width, height);
}

void fill_missing_rows(image::Image& image, std::uint32_t first) { fill_missing_rows(image, first, image.height); }

void fill_missing_rows(image::Image& image, std::uint32_t first, std::uint32_t end) {
    end = std::min(end, image.height);
    if (first >= end) return;
    const std::size_t channels = image::channels(image.layout);
    const bool alpha = channels == 2 || channels == 4;
    std::visit(
        [&](auto& samples) {
            using T = typename std::decay_t<decltype(samples)>::value_type;
            // Half of full scale, rounded up for integers: 128 of 255 in 8 bits.
            const T grey = std::is_floating_point_v<T> ? T(0.5) : T(std::numeric_limits<T>::max() / 2 + 1);
            const T opaque = std::is_floating_point_v<T> ? T(1) : std::numeric_limits<T>::max();
            const std::size_t start = std::size_t{first} * image.width * channels;
            const std::size_t stop = std::size_t{end} * image.width * channels;
            // `start` is a multiple of `channels`, so the remainder is the channel's index: in
            // RGBA, sample 7 is an alpha.
            for (std::size_t i = start; i < stop; ++i)
                samples[i] = alpha && (i % channels) == channels - 1 ? opaque : grey;
        },
        image.samples);
}

}  // namespace vantrel_core::photo::codecs
