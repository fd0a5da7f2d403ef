/*
 * Works out what the open photo's look amounts to as a preset, and which preset the default-look
 * setting stands for. The editor overloads gather the list, the edit and the camera facts, then
 * call the plain overloads, which depend on their arguments alone. Position 0 is the common
 * fallback: an unknown name, a missing LUT or a mismatched camera all lead there.
 */
#include "app/editor/presets/preset_details.hpp"

#include "app/editor/copy_paste/group_rows.hpp"
#include "app/editor/presets/presets_list.hpp"
#include "app/ui/globals/presets_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "core/look/stage_parameters.hpp"

#include <algorithm>

namespace vantrel::editor {
namespace {

using vantrel_core::edit::DevelopParameters;
using vantrel_core::look::presets::PresetList;

// Never fails: no name and an unknown name both give 0, so callers must still check for an empty
// list.
std::size_t current_position(const PresetList& presets, const std::optional<std::string>& current) {
    if (!current) return 0;
    const auto at = std::find_if(presets.begin(), presets.end(), [&](const auto& p) { return p.name == *current; });
    return at == presets.end() ? 0 : static_cast<std::size_t>(at - presets.begin());
}

const PresetList& presets_of(const Editor& editor) {
    static const PresetList none;
    return editor.looks ? editor.looks->presets : none;
}

}  // namespace

PresetLook preset_develop_values(const PresetList& presets, const std::optional<std::string>& current, bool looks_match,
                                 const DevelopParameters& own) {
    const std::size_t position = current_position(presets, current);
    PresetLook out;
    // Reached only with an empty list, as any other position comes from the list or is 0. The
    // edit's own values then lie over the defaults.
    if (position >= presets.size()) {
        out.develop = DevelopParameters::layered_on(DevelopParameters{}, own);
        return out;
    }
    const auto& preset = presets[position];
    // A preset with a film on a camera the LUTs don't fit loses its adjustments along with its
    // film, since they belong to one look. A preset without a film applies on any camera.
    if (looks_match || !preset.film) {
        out.develop = DevelopParameters::layered_on(preset.adjustments, own);
        out.film = preset.film;
    } else {
        out.develop = DevelopParameters::layered_on(DevelopParameters{}, own);
    }
    return out;
}

PresetLook preset_develop_values(const Editor& editor) {
    return preset_develop_values(presets_of(editor), editor.edit.preset, camera_facts(editor).looks_match,
                                 editor.edit.develop);
}

void push_preset_details(Editor& editor, ui::MainWindowRoot& window) {
    const PresetLook look = preset_develop_values(editor);
    // Starts from a default edit so that the rows reflect only the look's develop values and film.
    // The film travels as the preset's name, and an empty `film_name` means there is none.
    vantrel_core::edit::Edit edit = vantrel_core::edit::Edit::defaults();
    edit.develop = look.develop;
    std::string film_name;
    if (look.film) {
        film_name = std::string(vantrel_core::look::display_name(*look.film));
        edit.preset = film_name;
    }
    auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::PresetsState>();
    copy_paste::push_preset_rows(state, edit, editor.settings.preset_groups, film_name);
}

std::size_t look_index(const PresetList& presets, const vantrel_core::look::DefaultLook& look,
                       std::optional<vantrel_core::look::FilmSimulation> camera_film, bool looks_match,
                       const vantrel_core::look::film::FilmLuts* luts) {
    using Kind = vantrel_core::look::DefaultLook::Kind;
    switch (look.kind) {
    case Kind::Camera:
        // `camera_film` is known to be set here, so presets without a film can't match; the first
        // preset with that film wins.
        if (camera_film && looks_match && luts && luts->has_entry(*camera_film))
            for (std::size_t i = 0; i < presets.size(); ++i)
                if (presets[i].film == camera_film) return i;
        return 0;
    case Kind::Preset:
        // A built-in preset of the same name is passed over, and so is a film preset whose LUTs
        // don't fit the camera.
        for (std::size_t i = 0; i < presets.size(); ++i)
            if (!presets[i].builtin && presets[i].name == look.preset && (looks_match || !presets[i].film)) return i;
        return 0;
    case Kind::None: return 0;
    }
    return 0;
}

std::size_t look_index(const Editor& editor) {
    const CameraFacts facts = camera_facts(editor);
    // The loaded looks' own default is preferred to the setting. Before the looks are loaded the
    // list is empty, so the answer is 0 whatever the setting says.
    return look_index(presets_of(editor), editor.looks ? editor.looks->default_look : editor.settings.default_look,
                      facts.film, facts.looks_match, editor.looks ? editor.looks->luts.get() : nullptr);
}

}  // namespace vantrel::editor
