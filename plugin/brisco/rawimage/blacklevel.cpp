/*
 * Builds black level patterns from given numbers or from the masked areas of an image. Both
 * from_masked_areas overloads run the same template, which sums samples per pattern position,
 * averages them and hands the means to new_2x2 for conversion to rationals. Results have three
 * outcomes: a level, nothing when there is no pattern or area to measure, or an error when the
 * means can't be turned into a level.
 */
#include "brisco/rawimage/blacklevel.hpp"

#include "base/log.hpp"
#include "brisco/contract.hpp"

#include <fmt/ranges.h>

namespace brisco {
namespace {

constexpr std::string_view TARGET = "brisco::rawimage";

// The area lies inside rows of `row_stride` samples and inside the sample list.
bool fits(const Rect& a, std::size_t row_stride, std::size_t samples) {
    std::uint64_t right = 0, bottom = 0, end = 0;
    // The right edge is exclusive, so an area ending exactly at row_stride fits.
    if (__builtin_add_overflow(a.p.x, a.d.w, &right) || right > row_stride) return false;
    if (__builtin_add_overflow(a.p.y, a.d.h, &bottom) || __builtin_mul_overflow(bottom, row_stride, &end))
        return false;
    // Whole rows are counted: with a stride of 10, an area whose bottom is 3 needs 30 samples,
    // even if it uses only the first columns of its last row.
    return end <= samples;
}

// The order of the early checks matters to callers: an empty pattern returns nothing even without
// samples, but with a pattern an empty sample list is a contract violation, even when there are no
// areas.
template <class T>
BriscoResult<std::optional<Blacklevel>> measure(std::size_t cfa_width, std::size_t cfa_height,
                                                std::span<const Rect> areas, std::size_t row_stride,
                                                std::span<const T> samples, float fallback) {
    const std::size_t n = cfa_width * cfa_height;
    if (n == 0) return std::nullopt;
    if (samples.empty()) contract_violation("assertion failed: !image.is_empty()");
    if (areas.empty()) return std::nullopt;
    // One sum and one count per pattern position, shared by all areas, so a larger area weighs
    // more in the mean. Areas that overlap count their common samples once for each area.
    std::vector<double> sums(n, 0.0);
    std::vector<std::uint64_t> counts(n, 0);
    for (const Rect& a : areas) {
        if (!fits(a, row_stride, samples.size())) {
            base::log::warn(TARGET, "Masked area at ({}, {}) of {} x {} is outside the image, ignoring it", a.p.x,
                            a.p.y, a.d.w, a.d.h);
            continue;
        }
        // fits() has ruled out overflow in these bounds and in the sample index, so it must run
        // first.
        for (std::uint64_t r = a.p.y; r < a.p.y + a.d.h; ++r)
            for (std::uint64_t c = a.p.x; c < a.p.x + a.d.w; ++c) {
                // The position comes from image coordinates, not from the area's own corner, so
                // areas starting on odd rows or columns stay in step with the pattern. In a 2 x 2
                // pattern, row 3 and column 5 give 1 * 2 + 1 = 3.
                const std::size_t pos = (r % cfa_height) * cfa_width + (c % cfa_width);
                sums[pos] += static_cast<double>(samples[r * row_stride + c]);
                ++counts[pos];
            }
    }
    std::vector<float> levels(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Happens when an area is too small to reach each position, or when areas were skipped; it
        // also keeps the division below from dividing by zero.
        if (counts[i] == 0) {
            base::log::warn(TARGET, "No masked sample at pattern position {}, using black level {}", i, fallback);
            levels[i] = fallback;
        } else {
            // Samples 512, 514 and 516 at one position give 1542 / 3 = 514.
            levels[i] = static_cast<float>(sums[i] / static_cast<double>(counts[i]));
        }
    }
    base::log::debug(TARGET, "Calculated blacklevels: [{}]", fmt::join(levels, ", "));
    // Checked after the means are logged, so a 6 x 6 pattern still shows its levels in the debug
    // log before it fails. Without areas the same pattern has already returned nothing.
    if (n != 4)
        return std::unexpected(BriscoError::decoder_failed(
            fmt::format("Black level measurement needs a 2 x 2 pattern, not {} x {}", cfa_width, cfa_height)));
    return Blacklevel::new_2x2({levels[0], levels[1], levels[2], levels[3]});
}

}  // namespace

Blacklevel Blacklevel::create(std::span<const std::uint32_t> levels, std::size_t width, std::size_t height,
                              std::size_t cpp) {
    if (levels.size() != width * height * cpp)
        contract_violation(fmt::format("assertion failed: levels.len() == width * height * cpp ({} != {} * {} * {})",
                                       levels.size(), width, height, cpp));
    // The members are initialised in declaration order, with cpp ahead of width and height, unlike
    // the parameter order of create().
    Blacklevel b{{}, cpp, width, height};
    b.levels.reserve(levels.size());
    for (auto v : levels) b.levels.push_back(Rational{v, 1});
    return b;
}

// Zero arguments are refused because they would leave a pattern with no levels in it.
Blacklevel Blacklevel::zero(std::size_t width, std::size_t height, std::size_t cpp) {
    if (width == 0 || height == 0 || cpp == 0)
        contract_violation(fmt::format(
            "Blacklevel::zero() must not be called with zero value arguments: width: {}, height: {}, cpp: {}", width,
            height, cpp));
    return Blacklevel{std::vector<Rational>(width * height * cpp, Rational{0, 1}), cpp, width, height};
}

// The four levels are in row order: top left, top right, bottom left, bottom right. The first one
// that Rational can't take ends the call, and its error is passed on as a decoder failure.
BriscoResult<Blacklevel> Blacklevel::new_2x2(std::array<float, 4> levels) {
    Blacklevel b{{}, 1, 2, 2};
    for (float v : levels) {
        auto r = Rational::new_f32(v);
        if (!r) return std::unexpected(BriscoError::decoder_failed(r.error()));
        b.levels.push_back(*r);
    }
    return b;
}

BriscoResult<std::optional<Blacklevel>> Blacklevel::from_masked_areas(std::size_t cfa_width, std::size_t cfa_height,
                                                                      std::span<const Rect> areas,
                                                                      std::size_t row_stride,
                                                                      std::span<const std::uint16_t> samples,
                                                                      float fallback) {
    // The element type of the span selects the overload, so integer and float images are measured
    // by the same rules.
    return measure(cfa_width, cfa_height, areas, row_stride, samples, fallback);
}

BriscoResult<std::optional<Blacklevel>> Blacklevel::from_masked_areas(std::size_t cfa_width, std::size_t cfa_height,
                                                                      std::span<const Rect> areas,
                                                                      std::size_t row_stride,
                                                                      std::span<const float> samples,
                                                                      float fallback) {
    return measure(cfa_width, cfa_height, areas, row_stride, samples, fallback);
}

}  // namespace brisco
