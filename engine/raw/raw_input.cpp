/*
 * Checks a camera frame and derives what turns its samples into colours and upright pixels: a
 * colour matrix, the as-shot white point, the filter pattern and the orientation map. validate()
 * comes first, since the other methods index cfa and divide by wb without checking them. The
 * matrix work runs in double, and a matrix that cannot be inverted ends in an empty result instead
 * of an error. The orientation functions need no RawInput, just a crop or a size.
 */
#include "engine/raw/raw_input.hpp"

#include <cmath>

#include "engine/color/white_balance.hpp"

namespace irisel::raw {
namespace {

using Matrix3d = std::array<std::array<double, 3>, 3>;

// Linear Rec.709 to CIE XYZ with a D65 white; the middle row holds the luminance weights and sums
// to 1.
constexpr Matrix3d kXyzRgb{{
    {0.4123907992659593, 0.357584339383878, 0.1804807884018343},
    {0.21263900587151024, 0.715168678767756, 0.07219231536073371},
    {0.01933081871559182, 0.11919477979462598, 0.9505321522496607},
}};

double determinant(const Matrix3d& m) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

std::optional<Matrix3d> invert(const Matrix3d& m) {
    double det = determinant(m);
    // The negated comparison refuses a NaN determinant as well as one near zero, before anything
    // is divided by it.
    if (!(std::abs(det) >= 1e-12)) return std::nullopt;
    Matrix3d r;
    r[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    r[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    r[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    r[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    r[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    r[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    r[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    r[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    r[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    return r;
}

Matrix3d to_double(const Matrix3& m) {
    Matrix3d r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = m[i][j];
    return r;
}

// A rectangle may touch the right and bottom edges but not cross them. The sums are 64-bit because
// 32 bits can wrap: x = 10 with width 4294967295 would give 9 and pass on a wider sensor.
bool rect_inside(const SensorRect& r, std::uint32_t width, std::uint32_t height) {
    return r.width > 0 && r.height > 0 && r.x < width && r.y < height &&
           std::uint64_t{r.x} + r.width <= width && std::uint64_t{r.y} + r.height <= height;
}

}  // namespace

std::expected<void, RawError> RawInput::validate() const {
    // 64-bit, so that a wrapping product never lets a short buffer through.
    std::uint64_t expected = std::uint64_t{width} * height * (layout == SensorLayout::Linear ? 3 : 1);
    if (samples.size() != expected)
        return std::unexpected(RawError::invalid_frame("sample count does not match the sensor size"));
    if (!rect_inside(crop, width, height) || !rect_inside(valid_area, width, height))
        return std::unexpected(RawError::invalid_frame("crop or valid area outside the sensor"));
    // Linear data has three samples per pixel and no filter pattern, so its cfa goes unchecked.
    // Bayer uses the first 4 entries, X-Trans all 36.
    if (layout != SensorLayout::Linear) {
        if (layout != SensorLayout::Bayer && layout != SensorLayout::XTrans)
            return std::unexpected(RawError::invalid_frame("unknown sensor layout"));
        std::size_t n = layout == SensorLayout::Bayer ? 4 : 36;
        bool seen[3] = {false, false, false};
        bool bad = false;
        for (std::size_t i = 0; i < n; ++i) {
            if (cfa[i] > 2) bad = true;
            else seen[cfa[i]] = true;
        }
        if (bad || !seen[0] || !seen[1] || !seen[2])
            return std::unexpected(RawError::invalid_frame("CFA pattern must contain red, green and blue (0, 1, 2) only"));
    }
    // Negated so that a NaN level fails too; normalise() divides by white minus black.
    for (float b : black)
        if (!(white > b)) return std::unexpected(RawError::invalid_frame("white level must be above the black levels"));
    for (float m : wb)
        if (!std::isfinite(m) || !(m > 0))
            return std::unexpected(RawError::invalid_frame("white balance multipliers must be positive"));
    if (orientation > 7) return std::unexpected(RawError::invalid_frame("orientation must be between 0 and 7"));
    return {};
}

// Chains Rec.709 to XYZ to camera RGB, scales each row to sum to 1 and inverts the result. The
// scaling makes white (1, 1, 1) map to camera (1, 1, 1) and back, so grey stays grey after white
// balance. A row (0.5, 1, 0.5) becomes (0.25, 0.5, 0.25).
std::optional<Matrix3> RawInput::rgb_cam() const {
    Matrix3d cm = to_double(color_matrix);
    Matrix3d cam_rgb{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) cam_rgb[i][j] += cm[i][k] * kXyzRgb[k][j];
    for (auto& row : cam_rgb) {
        double sum = row[0] + row[1] + row[2];
        if (!(std::abs(sum) >= 1e-12)) return std::nullopt;
        for (double& v : row) v /= sum;
    }
    auto inv = invert(cam_rgb);
    if (!inv) return std::nullopt;
    Matrix3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = static_cast<float>((*inv)[i][j]);
    return r;
}

// What the multipliers turn grey has camera values proportional to 1 / wb: (2, 1, 1.6) gives (0.5,
// 1, 0.625). The inverse matrix takes that to XYZ, and dividing by the sum leaves x and y, so a
// common factor in wb cancels out.
std::optional<std::pair<double, double>> RawInput::as_shot_white_balance() const {
    auto inv = invert(to_double(color_matrix));
    if (!inv) return std::nullopt;
    std::array<double, 3> neutral{1.0 / wb[0], 1.0 / wb[1], 1.0 / wb[2]};
    std::array<double, 3> xyz{};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) xyz[i] += (*inv)[i][k] * neutral[k];
    double s = xyz[0] + xyz[1] + xyz[2];
    if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2]) || !(s > 0)) return std::nullopt;
    return white_balance::cct_from_xy(xyz[0] / s, xyz[1] / s);
}

// On Bayer, position (-1, 0) reads cfa[1], the same as (1, 0), so the pattern continues unbroken
// past the sensor's edges.
std::uint8_t RawInput::color_at(std::int64_t x, std::int64_t y) const {
    if (layout == SensorLayout::XTrans) return cfa[floor_mod(y, 6) * 6 + floor_mod(x, 6)];
    return cfa[floor_mod(y, 2) * 2 + floor_mod(x, 2)];
}

std::array<std::uint8_t, 36> pattern_6x6(const RawInput& input) {
    std::array<std::uint8_t, 36> p{};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) p[y * 6 + x] = input.color_at(x, y);
    return p;
}

// right and bottom are the last pixels inside the crop, hence the - 1. With orientation 5 and a
// 100 × 50 crop at (10, 20), bottom is 69: output (0, 0) reads sensor (10, 69) and output (49, 0)
// reads (10, 20). Orientation 0 and values above 7 just add the crop's origin.
OrientationMap orientation_map(std::uint8_t orientation, SensorRect crop) {
    const std::int64_t cx = crop.x, cy = crop.y;
    const std::int64_t right = cx + std::int64_t{crop.width} - 1, bottom = cy + std::int64_t{crop.height} - 1;
    switch (orientation) {
        case 1: return {-1, 0, right, 0, 1, cy};
        case 2: return {-1, 0, right, 0, -1, bottom};
        case 3: return {1, 0, cx, 0, -1, bottom};
        case 4: return {0, 1, cx, 1, 0, cy};
        case 5: return {0, 1, cx, -1, 0, bottom};
        case 6: return {0, -1, right, -1, 0, bottom};
        case 7: return {0, -1, right, 1, 0, cy};
        default: return {1, 0, cx, 0, 1, cy};
    }
}

std::pair<std::uint32_t, std::uint32_t> oriented_size(std::uint8_t orientation, std::uint32_t width,
                                                      std::uint32_t height) {
    if (orientation >= 4) return {height, width};
    return {width, height};
}

}  // namespace irisel::raw
