#include "brisco/decompressors/crx/decompress.hpp"

namespace brisco::decompressors::crx {

// The wavelet decoder itself comes with the CR3 decoder; until then every image is refused
// with a clear failure rather than decoded wrongly.
BriscoResult<PixU16> decode(const CodecParams&, std::span<const std::uint8_t>) {
    return std::unexpected(BriscoError::decoder_failed("CRX decoding is not available in this build"));
}

}  // namespace brisco::decompressors::crx
