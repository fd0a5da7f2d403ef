#include "brisco/camera/illuminant.hpp"

#include <fmt/format.h>

namespace brisco {
namespace {

struct Named {
    Illuminant illuminant;
    std::string_view name;
};

constexpr Named NAMES[] = {
    {Illuminant::Unknown, "Unknown"},
    {Illuminant::Daylight, "Daylight"},
    {Illuminant::Fluorescent, "Fluorescent"},
    {Illuminant::Tungsten, "Tungsten"},
    {Illuminant::Flash, "Flash"},
    {Illuminant::FineWeather, "FineWeather"},
    {Illuminant::CloudyWeather, "CloudyWeather"},
    {Illuminant::Shade, "Shade"},
    {Illuminant::DaylightFluorescent, "DaylightFluorescent"},
    {Illuminant::DaylightWhiteFluorescent, "DaylightWhiteFluorescent"},
    {Illuminant::CoolWhiteFluorescent, "CoolWhiteFluorescent"},
    {Illuminant::WhiteFluorescent, "WhiteFluorescent"},
    {Illuminant::A, "A"},
    {Illuminant::B, "B"},
    {Illuminant::C, "C"},
    {Illuminant::D55, "D55"},
    {Illuminant::D65, "D65"},
    {Illuminant::D75, "D75"},
    {Illuminant::D50, "D50"},
    {Illuminant::IsoStudioTungsten, "IsoStudioTungsten"},
};

}  // namespace

std::expected<Illuminant, std::string> illuminant_from_name(std::string_view name) {
    for (const auto& n : NAMES)
        if (n.name == name) return n.illuminant;
    return std::unexpected(fmt::format("Unknown illuminant name: '{}'", name));
}

std::string_view illuminant_name(Illuminant illuminant) {
    for (const auto& n : NAMES)
        if (n.illuminant == illuminant) return n.name;
    return "Unknown";
}

std::optional<Illuminant> illuminant_from_code(std::uint32_t code) {
    for (const auto& n : NAMES)
        if (static_cast<std::uint32_t>(n.illuminant) == code) return n.illuminant;
    return std::nullopt;
}

const std::vector<float>* preferred_color_matrix(const ColorMatrices& matrices, Illuminant* chosen) {
    for (auto illuminant : MATRIX_PREFERENCE)
        if (auto it = matrices.find(illuminant); it != matrices.end()) {
            if (chosen) *chosen = illuminant;
            return &it->second;
        }
    return nullptr;
}

}  // namespace brisco
