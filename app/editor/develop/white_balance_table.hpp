#pragma once
// The white-balance menu: its rows and the light-source presets behind rows 4 to 9.
#include "core/edit/edit.hpp"

#include <array>
#include <optional>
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

// The menu row that shows the edit's choice (as shot when it has none or names no known preset).
int white_balance_row(const std::optional<vantrel_core::edit::WhiteBalanceMode>& mode);

}  // namespace vantrel::editor::develop
