#include "core/photo/codecs.hpp"

#include <fmt/format.h>

namespace vantrel_core::photo::codecs {

std::optional<std::unexpected<Failure>> refuse_size(std::uint64_t width, std::uint64_t height) {
    if (width == 0 || height == 0) return setup_failure("the image has no pixels");
    if (width * height > max_pixels) return setup_failure(fmt::format("the image is too large ({} × {} px)", width, height));
    return std::nullopt;
}

}  // namespace vantrel_core::photo::codecs
