#pragma once
// The white-balance menu: its rows and the light-source presets behind rows 4 to 9.
#include "records/edit/edit.hpp"

#include <array>
#include <optional>
#include <utility>
#include <string_view>

namespace vantrel::editor::develop {

struct WhiteBalancePreset {
    std::string_view name;
    double kelvin;
    double tint;  // Δuv
};

inline constexpr std::array<WhiteBalancePreset, 6> kWhiteBalancePresets{{
    {"Daylight", 5500, 0.0032},
    {"Cloudy", 6500, 0.0032},
    {"Shade", 7500, 0.0032},
    {"Tungsten", 2850, 0},
    {"Fluorescent", 3800, 0.008},
    {"Flash", 5500, 0.0032},
}};

inline constexpr int kAsShotRow = 0;
inline constexpr int kAutoRow = 1;
inline constexpr int kCustomRow = 2;
inline constexpr int kSeparatorRow = 3;
inline constexpr int kFirstPresetRow = 4;

// The menu row that shows the edit's choice. Without a stored choice, the first row whose slider
// values lie within 0.5 of the sliders' `temperature` and `tint` (as shot, automatic, then the
// light sources), else "Custom". The light-source rows exist only with the camera's as-shot
// white balance (kelvin, tint); a name no row has is "Custom" too.
int white_balance_position(const std::optional<vantrel_core::edit::WhiteBalanceMode>& mode, float temperature,
                           float tint, const std::optional<std::pair<double, double>>& as_shot,
                           const std::optional<std::pair<float, float>>& automatic);

}  // namespace vantrel::editor::develop
