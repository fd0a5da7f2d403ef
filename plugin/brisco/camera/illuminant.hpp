#pragma once
// The light sources a colour matrix belongs to, by their EXIF LightSource codes.
#include <array>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brisco {

enum class Illuminant : std::uint8_t {
    Unknown = 0,
    Daylight = 1,
    Fluorescent = 2,
    Tungsten = 3,
    Flash = 4,
    FineWeather = 9,
    CloudyWeather = 10,
    Shade = 11,
    DaylightFluorescent = 12,
    DaylightWhiteFluorescent = 13,
    CoolWhiteFluorescent = 14,
    WhiteFluorescent = 15,
    A = 17,
    B = 18,
    C = 19,
    D55 = 20,
    D65 = 21,
    D75 = 22,
    D50 = 23,
    IsoStudioTungsten = 24,
};

// Exact names, case included; "Unknown illuminant name: '{}'" otherwise.
std::expected<Illuminant, std::string> illuminant_from_name(std::string_view name);
std::string_view illuminant_name(Illuminant illuminant);
// Codes 0 to 4, 9 to 15 and 17 to 24.
std::optional<Illuminant> illuminant_from_code(std::uint32_t code);

// Colour matrices (XYZ to camera, row by row) by illuminant.
using ColorMatrices = std::map<Illuminant, std::vector<float>>;

// The order in which a matrix is chosen when a camera has several: D65 first, then the other
// daylight sources, then the rest, so the choice never depends on how a map is stored.
inline constexpr std::array<Illuminant, 20> MATRIX_PREFERENCE = {
    Illuminant::D65, Illuminant::D55, Illuminant::D50, Illuminant::D75, Illuminant::Daylight,
    Illuminant::FineWeather, Illuminant::CloudyWeather, Illuminant::Shade, Illuminant::Flash,
    Illuminant::DaylightFluorescent, Illuminant::DaylightWhiteFluorescent, Illuminant::CoolWhiteFluorescent,
    Illuminant::WhiteFluorescent, Illuminant::Fluorescent, Illuminant::C, Illuminant::B, Illuminant::A,
    Illuminant::Tungsten, Illuminant::IsoStudioTungsten, Illuminant::Unknown,
};

// The matrix to deliver: the first illuminant of MATRIX_PREFERENCE that has one; null when empty.
const std::vector<float>* preferred_color_matrix(const ColorMatrices& matrices, Illuminant* chosen = nullptr);

}  // namespace brisco
