/*
 * Splits a photo's look along the ticked groups: one part becomes the preset that is saved, the
 * other the values the photo keeps of its own. Both start from the default develop values and
 * paste groups of the look over them. The name check stands apart and changes neither the list nor
 * the disk.
 */
#include "app/editor/presets/save_preset.hpp"

#include "base/unicode.hpp"
#include "records/edit/copy_groups.hpp"

#include <algorithm>

namespace vantrel::editor::presets {

namespace {

// Folds only A to Z, byte by byte: "Dusk" equals "DUSK", while accented letters that differ in
// case stay different.
bool same_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

bool has(std::span<const CopyGroup> groups, CopyGroup group) {
    return std::ranges::find(groups, group) != groups.end();
}

}  // namespace

NameCheck check_preset_name(const PresetList& list, std::string_view name) {
    NameCheck check;
    if (auto error = vantrel_core::look::presets::validate_name(list, name)) check.error = *error;
    const std::string_view trimmed = base::trim_white_space(name);
    // A blank name is never taken. Built-in presets are passed over here, as their names are an
    // error and not something to replace.
    check.taken = !trimmed.empty() && std::ranges::any_of(list, [&](const Preset& p) {
        return !p.builtin && same_ignoring_ascii_case(p.name, trimmed);
    });
    return check;
}

Preset preset_to_save(std::string_view name, const vantrel_core::edit::DevelopParameters& develop,
                      std::optional<FilmSimulation> film, std::span<const CopyGroup> groups) {
    vantrel_core::edit::DevelopParameters kept = vantrel_core::edit::Edit::defaults().develop;
    for (CopyGroup group : groups) {
        // The film arrives apart from the develop values and is decided by its group below.
        // Ticking Preset, Light and Lens thus keeps Light over the defaults, plus the film.
        if (group == CopyGroup::Preset || group == CopyGroup::Detail || group == CopyGroup::Lens) continue;
        vantrel_core::edit::paste_group(static_cast<vantrel_core::edit::CopyGroup>(group), kept, develop);
    }
    return Preset::make(name, has(groups, CopyGroup::Preset) ? film : std::nullopt, kept);
}

vantrel_core::edit::DevelopParameters remainder_after_saving(const vantrel_core::edit::DevelopParameters& develop,
                                                             std::span<const CopyGroup> groups) {
    vantrel_core::edit::DevelopParameters rest = vantrel_core::edit::Edit::defaults().develop;
    rest.white_reference = develop.white_reference;
    for (CopyGroup group : {CopyGroup::Light, CopyGroup::Curve, CopyGroup::Color, CopyGroup::ColorShift,
                            CopyGroup::ColorMixer, CopyGroup::Effects}) {
        // The photo gets these values through the saved preset, so its own stay at the defaults.
        if (has(groups, group)) continue;
        vantrel_core::edit::paste_group(static_cast<vantrel_core::edit::CopyGroup>(group), rest, develop);
    }
    return rest;
}

base::Result<std::size_t> save_from_dialog(PresetList& list, const std::filesystem::path& folder, std::string_view name,
                                           const vantrel_core::edit::DevelopParameters& develop,
                                           std::optional<FilmSimulation> film, std::span<const CopyGroup> groups) {
    return vantrel_core::look::presets::save_user_preset(list, folder, preset_to_save(name, develop, film, groups));
}

}  // namespace vantrel::editor::presets
