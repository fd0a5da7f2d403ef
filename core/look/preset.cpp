/*
 * Builds user presets free of photo-specific fields and reduces them to the copy an edit can
 * carry.
 */
#include "core/look/preset.hpp"

#include "base/unicode.hpp"

namespace vantrel_core::look {

Preset Preset::make(std::string_view name, std::optional<FilmSimulation> film, DevelopParameters adjustments) {
    const DevelopParameters defaults;
    adjustments.white_reference = defaults.white_reference;
    adjustments.vignette_frame = defaults.vignette_frame;
    adjustments.vignette_rotation = defaults.vignette_rotation;
    adjustments.look.reset();
    return Preset{std::string(base::trim_white_space(name)), std::move(adjustments), std::nullopt, false, film};
}

std::optional<PresetCopy> Preset::to_copy() const {
    if (builtin) return std::nullopt;
    std::optional<std::string> film_name;
    // Stored as the display name, the same text that preset files use and that names the built-in
    // film presets, so it can be looked up in the list later.
    if (film) film_name = std::string(display_name(*film));
    return PresetCopy{std::move(film_name), adjustments};
}

}  // namespace vantrel_core::look
