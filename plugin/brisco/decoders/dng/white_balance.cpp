/*
 * Derives per-channel gains from a DNG's as-shot tags, preferring the recorded neutral over the
 * white chromaticity, with NaN for each channel that can't be given.
 */
#include "brisco/decoders/dng/helpers.hpp"

#include <cmath>

namespace brisco::decoders::dng {
namespace {

constexpr std::uint16_t AS_SHOT_NEUTRAL = 50728;
constexpr std::uint16_t AS_SHOT_WHITE_XY = 50729;

const formats::tiff::TiffEntry* first_with(std::span<const Ifd> ifds, std::uint16_t tag) {
    for (const Ifd& ifd : ifds)
        if (const auto* e = ifd.get_entry(tag)) return e;
    return nullptr;
}

}  // namespace

std::array<float, 4> white_balance(std::span<const Ifd> root_ifds, const Camera& camera) {
    const float nan = std::nanf("");
    if (const auto* neutral = first_with(root_ifds, AS_SHOT_NEUTRAL)) {
        if (neutral->value.count() < 3) return {nan, nan, nan, nan};
        // A neutral of 0.5, 1, 0.625 gives gains of 2, 1 and 1.6.
        return {1.0f / neutral->value.force_f32(0), 1.0f / neutral->value.force_f32(1),
                1.0f / neutral->value.force_f32(2), nan};
    }
    if (const auto* xy = first_with(root_ifds, AS_SHOT_WHITE_XY); xy && xy->value.count() >= 2) {
        const double x = xy->value.force_f32(0), y = xy->value.force_f32(1);
        auto m = camera.color_matrix.find(Illuminant::D65);
        // The test on y also keeps the divisions below from dividing by zero.
        if (y > 0 && m != camera.color_matrix.end() && m->second.size() >= 9) {
            // Chromaticity becomes XYZ with Y set to 1: x 0.3 and y 0.4 give 0.75, 1, 0.75.
            const double xyz[3] = {x / y, 1.0, (1.0 - x - y) / y};
            std::array<float, 4> out{nan, nan, nan, nan};
            for (int i = 0; i < 3; ++i) {
                // Row i of the matrix times XYZ is the camera's response to that white, and its
                // reciprocal is the gain.
                double neutral = 0;
                for (int j = 0; j < 3; ++j) neutral += double(m->second[i * 3 + j]) * xyz[j];
                out[i] = static_cast<float>(1.0 / neutral);
            }
            return out;
        }
    }
    return {nan, nan, nan, nan};
}

}  // namespace brisco::decoders::dng
