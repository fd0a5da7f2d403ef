/*
 * Applies develop changes to the edit and keeps the panel in step with it. Slider changes travel
 * from `DevelopState` into the edit through `on_values_changed`; the two resets go the other way,
 * building a fresh edit and pushing its values to the panel. The white-balance row is worked out
 * from the stored mode or, without one, from the slider values.
 */
#include "app/editor/develop/develop_actions.hpp"

#include "app/editor/develop/develop_scaling.hpp"
#include "app/editor/develop/push_develop_values.hpp"
#include "app/editor/develop/white_balance_table.hpp"
#include "app/editor/presets/preset_details.hpp"
#include "app/ui/globals/develop_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "core/look/stage_parameters.hpp"

#include <algorithm>
#include <cmath>

namespace vantrel::editor::develop {

int white_balance_position(const std::optional<vantrel_core::edit::WhiteBalanceMode>& mode, float temperature,
                           float tint, const std::optional<std::pair<double, double>>& as_shot,
                           const std::optional<std::pair<float, float>>& automatic) {
    using Kind = vantrel_core::edit::WhiteBalanceMode::Kind;
    // A stored mode decides alone; the slider values are compared only when there is none.
    if (mode) {
        switch (mode->kind) {
            case Kind::AsShot: return kAsShotRow;
            case Kind::Auto: return kAutoRow;
            case Kind::Custom: return kCustomRow;
            case Kind::Preset:
                // Preset rows are matched only with a known as-shot white balance; otherwise the
                // mode shows as custom.
                if (as_shot)
                    for (std::size_t i = 0; i < kWhiteBalancePresets.size(); ++i)
                        if (kWhiteBalancePresets[i].name == mode->preset) return kFirstPresetRow + static_cast<int>(i);
                return kCustomRow;
        }
        return kCustomRow;
    }
    const auto near = [&](double t, double n) {
        // Both sliders must be within half a unit.
        return std::abs(static_cast<float>(t) - temperature) < 0.5f && std::abs(static_cast<float>(n) - tint) < 0.5f;
    };
    // The temperature slider's scale is -1,000,000 / kelvin, so an as-shot 5000 K matches near
    // -200 with tint 0. The order counts: as shot wins over automatic, and automatic over a preset
    // with the same values.
    if (as_shot ? near(-1'000'000.0 / as_shot->first, 0) : near(0, 0)) return kAsShotRow;
    if (automatic && near(automatic->first, automatic->second)) return kAutoRow;
    if (as_shot) {
        for (std::size_t i = 0; i < kWhiteBalancePresets.size(); ++i) {
            const auto& preset = kWhiteBalancePresets[i];
            // std::round rounds halves away from zero.
            const double n = std::round(std::clamp((preset.tint - as_shot->second) / 0.0002, -100.0, 100.0));
            if (near(-1'000'000.0 / preset.kelvin, n)) return kFirstPresetRow + static_cast<int>(i);
        }
    }
    return kCustomRow;
}

void on_values_changed(Editor& editor, ui::MainWindowRoot& window) {
    editor.edit_changed = true;
    // The colour picker's kept rendering shows the old values; dropping it makes the next sample
    // render again.
    editor.picker_render.reset();
    const auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::DevelopState>();
    read_develop_values(state, editor.edit, state.has_camera_make());
}

void reset_develop(Editor& editor, ui::MainWindowRoot& window) {
    editor.history_pending = "Reset";
    vantrel_core::edit::Edit reset = vantrel_core::edit::Edit::defaults();
    // A reference to the current edit, so everything kept has to be copied before `editor.edit` is
    // replaced below.
    const auto& kept = editor.edit;
    reset.preset = kept.preset;
    reset.crop = kept.crop;
    reset.masks = kept.masks;
    reset.spots = kept.spots;
    reset.rating = kept.rating;
    reset.flag = kept.flag;
    reset.raw_engine = kept.raw_engine;
    // Runs after the preset has been carried over, as it works on the preset named in the new
    // edit.
    if (editor.looks) vantrel_core::look::refresh_preset_copy(reset, editor.looks->presets);
    editor.edit = std::move(reset);
    push_develop_values(editor, window);
}

void reset_edit(Editor& editor, ui::MainWindowRoot& window) {
    vantrel_core::edit::Edit reset = vantrel_core::edit::Edit::defaults();
    reset.crop = editor.edit.crop;
    if (editor.looks) {
        const std::size_t look = look_index(editor);
        // An index past the end leaves the default preset in place.
        if (look < editor.looks->presets.size()) reset.preset = editor.looks->presets[look].name;
        vantrel_core::look::refresh_preset_copy(reset, editor.looks->presets);
    }
    editor.edit = std::move(reset);
    push_develop_values(editor, window);
}

// Temperature and tint are read from the panel, not the edit, so the sliders must already hold the
// current values.
void push_white_balance_mode(const Editor& editor, ui::MainWindowRoot& window) {
    auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::DevelopState>();
    const int row = white_balance_position(editor.edit.white_balance, state.temperature(), state.tint(),
                                           editor.as_shot_white_balance, editor.auto_white_balance);
    state.set_white_balance_mode(row);
    state.set_white_balance_custom(row == kCustomRow);
}

}  // namespace vantrel::editor::develop
