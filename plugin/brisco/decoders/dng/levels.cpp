/*
 * Reads the black and white levels that a raw DNG directory records for its samples. For black,
 * the entry's integers or rationals are gathered into one list and accepted if their number fits
 * the repeat pattern; an absent tag gives an empty optional, not an error. For white, an absent
 * tag falls back on the bit depth. Both functions work from the directory alone and keep no state.
 */
#include "base/log.hpp"
#include "brisco/decoders/tag_numbers.hpp"
#include "brisco/decoders/dng/helpers.hpp"

#include <fmt/format.h>

namespace brisco::decoders::dng {
namespace {


}  // namespace

BriscoResult<std::optional<Blacklevel>> black_level(const Ifd& raw) {
    const auto* spp_entry = raw.get_entry(SAMPLES_PER_PIXEL);
    // Without the tag one sample per pixel is assumed, whereas white_level reports its absence as
    // an error.
    const std::uint64_t spp = spp_entry ? spp_entry->value.force_u32(0) : 1;

    const auto* entry = raw.get_entry(BLACK_LEVEL);
    if (!entry) return std::optional<Blacklevel>{};

    std::vector<Rational> levels;
    const auto& value = entry->value;
    if (const auto* s = value.as_short()) {
        for (auto v : *s) levels.push_back(Rational{v, 1});
    } else if (const auto* l = value.as_long()) {
        for (auto v : *l) levels.push_back(Rational{v, 1});
    } else if (const auto* r = value.as_rational()) {
        levels = *r;
    } else {
        return std::unexpected(
            BriscoError::decoder_failed(fmt::format("Unsupported BlackLevel type: {}", value.type_name())));
    }

    // A missing or unusable repeat dimension leaves a single cell that covers the whole image.
    std::uint64_t rows = 1, cols = 1;
    if (const auto* dim = raw.get_entry(BLACK_LEVEL_REPEAT_DIM)) {
        if (const auto* s = dim->value.as_short()) {
            if (s->size() == 2) {
                rows = (*s)[0];
                cols = (*s)[1];
            } else {
                base::log::warn(TARGET, "File has BlackLevelRepeatDim tag but with invalid length: {}", s->size());
            }
        }
    }

    // A 2 x 2 pattern with 3 samples per pixel needs 12 values, and a list of another length is
    // refused.
    const std::uint64_t needed = rows * cols * spp;
    if (levels.size() != needed)
        return std::unexpected(BriscoError::decoder_failed(
            fmt::format("DNG: BlackLevel has {} values, but a {} x {} pattern of {} samples per pixel needs {}",
                        levels.size(), rows, cols, spp, needed)));

    Blacklevel black;
    black.levels = std::move(levels);
    black.cpp = spp;
    black.width = cols;
    black.height = rows;
    return std::optional<Blacklevel>{std::move(black)};
}

BriscoResult<WhiteLevel> white_level(const Ifd& raw, std::uint32_t bits_per_sample) {
    const auto* spp_entry = raw.get_entry(SAMPLES_PER_PIXEL);
    if (!spp_entry) return std::unexpected(BriscoError::missing_tag("SamplesPerPixel"));
    const std::uint32_t spp = spp_entry->value.force_u32(0);

    const auto* entry = raw.get_entry(WHITE_LEVEL);
    if (!entry) return WhiteLevel::from_bits(bits_per_sample, spp);

    WhiteLevel white;
    const std::uint64_t count = entry->value.count();
    for (std::uint64_t i = 0; i < count; ++i)
        white.levels.push_back(static_cast<std::uint32_t>(entry->value.force_u64(i)));
    // One value serves all samples: 16383 with 3 samples per pixel becomes three entries of 16383.
    if (white.levels.size() == 1 && spp > 1) white.levels.assign(spp, white.levels.front());
    return white;
}

}  // namespace brisco::decoders::dng
