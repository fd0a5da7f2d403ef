#pragma once
// A camera's sensor data as the engine receives it: samples, levels, white balance, colour
// matrix, colour filter layout, crop, valid area and orientation.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/errors.hpp"

namespace irisel::raw {

struct SensorRect {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const SensorRect&, const SensorRect&) = default;
};

enum class SensorLayout : std::uint8_t { Bayer = 0, XTrans = 1, Linear = 2 };

using Matrix3 = std::array<std::array<float, 3>, 3>;  // rows

struct RawInput {
    std::vector<std::uint16_t> samples;
    SensorRect crop;
    SensorRect valid_area;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::array<float, 3> black{0, 0, 0};
    float white = 1;
    std::array<float, 3> wb{1, 1, 1};
    Matrix3 color_matrix{};  // CIE XYZ to camera RGB
    SensorLayout layout = SensorLayout::Bayer;
    std::array<std::uint8_t, 36> cfa{};
    std::uint8_t orientation = 0;
    // Descriptive camera data for the rest of the program; nothing here reads it.
    std::string make;
    std::string model;

    std::expected<void, RawError> validate() const;
    // White-balanced camera RGB to linear Rec.709.
    std::optional<Matrix3> rgb_cam() const;
    // (kelvin, Δuv) of the neutral the as-shot multipliers make grey.
    std::optional<std::pair<double, double>> as_shot_white_balance() const;

    // Pattern colour of sensor pixel (x, y); non-negative remainders for negative positions.
    std::uint8_t color_at(std::int64_t x, std::int64_t y) const;
};

// The 6 × 6 pattern of either layout (Bayer's 2 × 2 repeated), row-major.
std::array<std::uint8_t, 36> pattern_6x6(const RawInput& input);

inline std::int64_t floor_mod(std::int64_t v, std::int64_t m) {
    std::int64_t r = v % m;
    return r < 0 ? r + m : r;
}

// sx = a·dx + b·dy + c, sy = d·dx + e·dy + f.
struct OrientationMap {
    std::int64_t a = 1, b = 0, c = 0;
    std::int64_t d = 0, e = 1, f = 0;
    std::pair<std::int64_t, std::int64_t> apply(std::int64_t dx, std::int64_t dy) const {
        return {a * dx + b * dy + c, d * dx + e * dy + f};
    }
    friend bool operator==(const OrientationMap&, const OrientationMap&) = default;
};

// The map from output pixels to sensor pixels showing the crop upright.
OrientationMap orientation_map(std::uint8_t orientation, SensorRect crop);
// The upright output size: width and height exchanged for orientations 4 to 7.
std::pair<std::uint32_t, std::uint32_t> oriented_size(std::uint8_t orientation, std::uint32_t width,
                                                      std::uint32_t height);

namespace color {
// White-balanced value with white at 1; never negative.
inline float normalise(std::uint16_t sample, int c, const RawInput& input) {
    float v = (static_cast<float>(sample) - input.black[c]) / (input.white - input.black[c]);
    return (v > 0.0f ? v : 0.0f) * input.wb[c];
}
}  // namespace color

}  // namespace irisel::raw
