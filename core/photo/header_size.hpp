#pragma once
// The size an ordinary photo decodes to, read from its header without decoding it: what the export
// dialog shows before anything is rendered.
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "core/photo/image_format.hpp"

namespace vantrel_core::photo {

// Width and height as the format's header gives them, before any orientation; none for a header
// that is cut short or damaged, or a zero side.
std::optional<std::pair<std::uint32_t, std::uint32_t>> stored_size(std::span<const std::uint8_t> file, ImageFormat format);

// The size decode_image_bytes gives the whole file: the format told as it tells it (the name's,
// replaced by the content's signature), the stored size turned a quarter for an Exif orientation
// of 5 to 8.
std::optional<std::pair<std::uint32_t, std::uint32_t>> header_size(std::span<const std::uint8_t> file,
                                                                   std::optional<ImageFormat> by_extension);

}  // namespace vantrel_core::photo
