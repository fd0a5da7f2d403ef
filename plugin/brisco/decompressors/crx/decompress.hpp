#pragma once
// The entry into the CRX codec for one CR3 image.
#include "brisco/decompressors/crx/codec_params.hpp"
#include "brisco/error.hpp"
#include "brisco/formats/bmff/movie.hpp"
#include "brisco/pixarray.hpp"

#include <cstdint>
#include <span>

namespace brisco::decompressors::crx {

// Decodes one CRX-compressed image with the given parameters.
BriscoResult<PixU16> decode(const CodecParams& params, std::span<const std::uint8_t> image);

// Derives the parameters from the track's CMP1 box, logs them and decodes the image.
BriscoResult<PixU16> decompress(std::span<const std::uint8_t> image, const formats::bmff::Cmp1Box& box);

}  // namespace brisco::decompressors::crx
