/*
 * Maps a film value to its display name and tells which films carry no colour.
 */
#include "vendors/fujifilm/recipe.hpp"

#include <array>

namespace vantrel_vendors::fujifilm {

std::string_view film_name(FilmSimulation film) {
    // Indexed by the enum's numeric value, so the order here must follow that of FilmSimulation.
    static constexpr std::array<std::string_view, film_count> names = {
        "Provia / Standard", "Velvia / Vivid", "Astia / Soft",     "Classic Chrome",
        "Reala Ace",         "Pro Neg. Hi",    "Pro Neg. Std",     "Classic Neg.",
        "Nostalgic Neg.",    "Eterna / Cinema", "Eterna Bleach Bypass", "Acros",
        "Monochrome",        "Sepia",
    };
    const auto code = static_cast<std::uint8_t>(film);
    // A value outside the table gets the fallback instead of an out-of-range read.
    return code < film_count ? names[code] : std::string_view("Legacy film mode");
}

bool is_monochrome(FilmSimulation film) {
    return film == FilmSimulation::acros || film == FilmSimulation::monochrome || film == FilmSimulation::sepia;
}

}  // namespace vantrel_vendors::fujifilm
