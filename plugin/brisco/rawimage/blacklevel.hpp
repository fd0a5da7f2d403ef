#pragma once
// The black level of a raw image as a repeating pattern of rationals.
#include "brisco/error.hpp"
#include "brisco/formats/tiff/value.hpp"
#include "brisco/pixarray.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace brisco {

using formats::tiff::Rational;

struct Blacklevel {
    // width x height x cpp levels, row-major over the pattern, a position's cpp values side by side.
    std::vector<Rational> levels;
    std::size_t cpp = 1;
    std::size_t width = 1;
    std::size_t height = 1;

    // Integer levels, each level/1; their number must be width x height x cpp.
    static Blacklevel create(std::span<const std::uint32_t> levels, std::size_t width, std::size_t height,
                             std::size_t cpp);
    static Blacklevel zero(std::size_t width, std::size_t height, std::size_t cpp);
    // A 2 x 2 pattern of one sample per pixel; fails for a negative or non-finite level.
    static BriscoResult<Blacklevel> new_2x2(std::array<float, 4> levels);

    // The mean of the masked samples at each position of a 2 x 2 pattern. Nothing when the pattern
    // is empty or there are no areas. A position no masked sample covers gets `fallback`; an area
    // that doesn't fit the samples is skipped.
    static BriscoResult<std::optional<Blacklevel>> from_masked_areas(std::size_t cfa_width, std::size_t cfa_height,
                                                                     std::span<const Rect> areas,
                                                                     std::size_t row_stride,
                                                                     std::span<const std::uint16_t> samples,
                                                                     float fallback = 0.0f);
    static BriscoResult<std::optional<Blacklevel>> from_masked_areas(std::size_t cfa_width, std::size_t cfa_height,
                                                                     std::span<const Rect> areas,
                                                                     std::size_t row_stride,
                                                                     std::span<const float> samples,
                                                                     float fallback = 0.0f);

    friend bool operator==(const Blacklevel&, const Blacklevel&) = default;
};

}  // namespace brisco
