#include "core/photo/tiff_webp.hpp"

#include <webp/decode.h>

#include "records/image/data_bounds.hpp"

namespace vantrel_core::photo::tiff_webp {

bool stream_fits(std::span<const std::uint8_t> bytes, std::uint32_t cols, std::uint32_t rows, std::uint64_t segment_bytes) {
    WebPBitstreamFeatures features{};
    if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK) return false;
    if (static_cast<std::uint32_t>(features.width) != cols || static_cast<std::uint32_t>(features.height) != rows) return false;
    // A stream of mixed or unknown coding is held to the lossless bound, the larger.
    const std::uint64_t ratio = features.format == 1 ? image::data_bounds::webp_lossy : image::data_bounds::webp_lossless;
    return (segment_bytes + ratio - 1) / ratio <= bytes.size();
}

}  // namespace vantrel_core::photo::tiff_webp
