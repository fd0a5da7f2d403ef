/*
 * Supplies what a format decoder inherits when it doesn't override an optional call, and the white
 * balance scaling that decoders can share. The optional calls succeed with an empty value, so a
 * caller can tell "not offered" from a failed decode, which comes back as an error. The image
 * calls also log that nothing is offered.
 */
#include "brisco/decoders/decoder.hpp"

#include "base/log.hpp"

#include <cmath>

namespace brisco::decoders {

namespace {
constexpr std::string_view DECODER_TARGET = "brisco::decoders";
}

BriscoResult<std::optional<std::vector<std::uint8_t>>> RawDecoder::xpacket(const RawSource&,
                                                                           const RawDecodeParams&) const {
    return std::nullopt;
}

BriscoResult<std::optional<PreviewImage>> RawDecoder::thumbnail_image(const RawSource&, const RawDecodeParams&) const {
    base::log::info(DECODER_TARGET, "Decoder has no thumbnail image support");
    return std::nullopt;
}

BriscoResult<std::optional<PreviewImage>> RawDecoder::full_image(const RawSource&, const RawDecodeParams&) const {
    base::log::warn(DECODER_TARGET, "Decoder has no full image support");
    return std::nullopt;
}

BriscoResult<std::optional<PreviewImage>> RawDecoder::preview_image(const RawSource&, const RawDecodeParams&) const {
    base::log::info(DECODER_TARGET, "Decoder has no preview image support");
    return std::nullopt;
}

BriscoResult<std::shared_ptr<const formats::tiff::Ifd>> RawDecoder::ifd(WellKnownIfd) const {
    return std::shared_ptr<const formats::tiff::Ifd>{};
}

std::array<float, 4> normalize_wb(std::array<float, 4> c, std::string_view label, std::string_view target) {
    base::log::debug(target, "{} raw wb: [{}, {}, {}, {}]", label, c[0], c[1], c[2], c[3]);
    const float g = c[1];
    std::array<float, 4> w{};
    // Zeros, subnormals, infinities and NaN pass through undivided. With [2000, 1000, 1000, 1500]
    // the quotients are [2, 1, 1, 1.5], and merging the two greens returns (2, 1, 1.5, NaN).
    for (std::size_t i = 0; i < 4; ++i) w[i] = std::isnormal(c[i]) ? c[i] / g : c[i];
    return {w[0], (w[1] + w[2]) / 2.0f, w[3], std::nanf("")};
}

}  // namespace brisco::decoders
