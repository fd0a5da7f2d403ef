/*
 * Passes an image to decode only after its CMP1 box has yielded valid parameters; a refused box
 * returns its own error, with nothing logged.
 */
#include "brisco/decompressors/crx/decompress.hpp"

#include "base/log.hpp"

namespace brisco::decompressors::crx {

BriscoResult<PixU16> decompress(std::span<const std::uint8_t> image, const formats::bmff::Cmp1Box& box) {
    auto params = CodecParams::create(box);
    if (!params) return std::unexpected(params.error());
    base::log::debug("brisco::decompressors::crx", "CRX codec parameter: {}", params->debug());
    return decode(*params, image);
}

}  // namespace brisco::decompressors::crx
