#pragma once
// A baseline JPEG at one eighth of its size, made from each block's DC term: the entropy decode
// reads past the other 63 terms without keeping them, which is most of what a decode at 1/8
// costs. A stream with restart markers is decoded an interval per task; a long one without them
// in stretches side by side, each from a guessed start, joined where the true decode meets them.
//
// For 4:4:4 and grey streams the pixels equal libjpeg's at scale 1/8; subsampled chroma is each
// block's mean where libjpeg sharpens it a little with the block's first AC terms.
#include "records/image/image.hpp"

#include <cstdint>
#include <optional>
#include <span>

struct jpeg_decompress_struct;

namespace vantrel_io::preview {

// `header`: a decompressor that has read the stream's header up to its first scan from `bytes`
// (jpeg_mem_src). None for what this decoder leaves to libjpeg: progressive or arithmetic coding,
// more than 8 bits, several scans, colour spaces other than grey and YCbCr, a damaged stream.
std::optional<vantrel_core::image::Image> decode_jpeg_eighth(const jpeg_decompress_struct& header,
                                                             std::span<const std::uint8_t> bytes);

}  // namespace vantrel_io::preview
