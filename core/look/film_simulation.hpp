#pragma once
// The camera maker's film simulations as looks: the one enumeration the vendor code, the film
// LUTs and the presets share, with the display names stored in preset files and preset copies.
#include "vendors/fujifilm/recipe.hpp"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantrel_core::look {

using FilmSimulation = vantrel_vendors::fujifilm::FilmSimulation;

// Every film simulation in code order 0 to 13: the order wherever all of them are visited.
inline constexpr std::array<FilmSimulation, vantrel_vendors::fujifilm::film_count> all_films = [] {
    std::array<FilmSimulation, vantrel_vendors::fujifilm::film_count> out{};
    for (std::uint8_t i = 0; i < out.size(); ++i) out[i] = static_cast<FilmSimulation>(i);
    return out;
}();

// "Provia / Standard", "Classic Chrome", …: compared exactly (case and spaces count).
std::string_view display_name(FilmSimulation film);
// "Provia", "ClassicChrome", …: what log lines print.
std::string_view variant_name(FilmSimulation film);
// The film simulation whose display name is exactly `name`.
std::optional<FilmSimulation> film_from_display_name(std::string_view name);
// "[Provia, Acros]".
std::string film_list_text(std::span<const FilmSimulation> films);

}  // namespace vantrel_core::look
