/*
 * Wraps one-sample-per-pixel data into a raw image, giving each of the four cells of the camera's
 * colour pattern its own black level. An unusable pattern fails before the image is built.
 */
#include "brisco/decoders/bayer_samples.hpp"

#include <fmt/format.h>

namespace brisco::decoders {

BriscoResult<RawImage> from_bayer_samples(const Camera& camera, std::array<float, 4> wb_coeffs,
                                          std::array<std::uint32_t, 4> black_levels, PixU16 image, bool dummy) {
    auto cfa = camera.cfa();
    if (!cfa) return std::unexpected(cfa.error());
    const std::size_t w = cfa->cfa.width, h = cfa->cfa.height;
    // A 6 x 6 pattern has 36 cells, which four levels can't cover.
    if (w * h != 4)
        return std::unexpected(BriscoError::decoder_failed(
            fmt::format("from_bayer_samples(): a 2 x 2 colour pattern is needed, not {} x {}", w, h)));
    Blacklevel black = Blacklevel::create(black_levels, w, h, 1);
    return RawImage::create(camera, std::move(image), 1, wb_coeffs, RawPhotometricInterpretation::mosaic(*cfa),
                            std::move(black), std::nullopt, dummy);
}

}  // namespace brisco::decoders
