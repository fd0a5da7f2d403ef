#include "core/photo/codecs.hpp"

#include <fmt/format.h>

namespace vantrel_core::photo::codecs {

std::optional<std::unexpected<Failure>> refuse_size(std::uint64_t width, std::uint64_t height) {
    if (width == 0 || height == 0) return setup_failure("the image has no pixels");
    if (width * height > max_pixels) return setup_failure(fmt::format("the image is too large ({} × {} px)", width, height));
    return std::nullopt;
}

std::optional<std::unexpected<Failure>> refuse_unfillable(std::string_view kind, std::uint64_t width,
                                                          std::uint64_t height, std::uint64_t stored_bytes,
                                                          std::uint64_t data_bytes, std::uint64_t ratio) {
    if (stored_bytes <= always_fillable_bytes) return std::nullopt;
    // Divided, not multiplied: a ratio times a file size can't overflow this way.
    if ((stored_bytes + ratio - 1) / ratio <= data_bytes) return std::nullopt;
    return decode_failure(fmt::format("a {} of {} × {} px needs more data than the file holds", kind, width, height));
}

}  // namespace vantrel_core::photo::codecs
