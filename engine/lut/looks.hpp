#pragma once
// The built-in looks: "None" and one per Fujifilm film simulation, by the simulation's number.
// The edit model makes its built-in presets of them, with the default develop parameters.
#include <array>
#include <optional>
#include <string_view>

namespace irisel::presets {

struct BuiltinLook {
    std::string_view name;
    std::optional<int> film_simulation;  // 0 to 13
};

inline constexpr std::array<BuiltinLook, 15> builtin_looks{{
    {"None", std::nullopt},
    {"Provia / Standard", 0},
    {"Velvia / Vivid", 1},
    {"Astia / Soft", 2},
    {"Classic Chrome", 3},
    {"Reala Ace", 4},
    {"Pro Neg. Hi", 5},
    {"Pro Neg. Std", 6},
    {"Classic Neg.", 7},
    {"Nostalgic Neg.", 8},
    {"Eterna / Cinema", 9},
    {"Eterna Bleach Bypass", 10},
    {"Acros", 11},
    {"Monochrome", 12},
    {"Sepia", 13},
}};

}  // namespace irisel::presets
