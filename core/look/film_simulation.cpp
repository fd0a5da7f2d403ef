/*
 * Converts film simulations to and from text: display names for matching, variant names for logs.
 * The lookup goes through all_films, so it can only return codes 0 to 13.
 */
#include "core/look/film_simulation.hpp"

namespace vantrel_core::look {

std::string_view display_name(FilmSimulation film) { return vantrel_vendors::fujifilm::film_name(film); }

std::string_view variant_name(FilmSimulation film) {
    // Indexed by code, so the order must follow the enumeration's values.
    static constexpr std::array<std::string_view, all_films.size()> names = {
        "Provia",     "Velvia", "Astia",  "ClassicChrome",      "RealaAce", "ProNegHi",   "ProNegStd",
        "ClassicNeg", "NostalgicNeg", "Eterna", "EternaBleachBypass", "Acros",    "Monochrome", "Sepia",
    };
    const auto code = static_cast<std::size_t>(film);
    // Codes from 14 up have no entry and print as "Legacy" instead of reading past the table.
    return code < names.size() ? names[code] : std::string_view("Legacy");
}

std::optional<FilmSimulation> film_from_display_name(std::string_view name) {
    for (FilmSimulation film : all_films)
        if (display_name(film) == name) return film;
    return std::nullopt;
}

std::string film_list_text(std::span<const FilmSimulation> films) {
    // An empty list gives "[]".
    std::string out = "[";
    for (std::size_t i = 0; i < films.size(); ++i) {
        if (i > 0) out += ", ";
        out += variant_name(films[i]);
    }
    out += ']';
    return out;
}

}  // namespace vantrel_core::look
