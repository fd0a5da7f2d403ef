#include "app/editor/develop/develop_actions.hpp"

#include "app/editor/develop/develop_scaling.hpp"
#include "app/editor/develop/push_develop_values.hpp"
#include "app/editor/develop/white_balance_table.hpp"
#include "app/ui/globals/develop_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "core/look/stage_parameters.hpp"

namespace vantrel::editor::develop {

int white_balance_row(const std::optional<vantrel_core::edit::WhiteBalanceMode>& mode) {
    using Kind = vantrel_core::edit::WhiteBalanceMode::Kind;
    if (!mode) return kAsShotRow;
    switch (mode->kind) {
        case Kind::AsShot: return kAsShotRow;
        case Kind::Auto: return kAutoRow;
        case Kind::Custom: return kCustomRow;
        case Kind::Preset:
            for (std::size_t i = 0; i < kWhiteBalancePresets.size(); ++i)
                if (kWhiteBalancePresets[i].name == mode->preset) return kFirstPresetRow + static_cast<int>(i);
            return kAsShotRow;
    }
    return kAsShotRow;
}

void on_values_changed(Editor& editor, ui::MainWindowRoot& window) {
    editor.edit_changed = true;
    editor.picker_render.reset();
    const auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::DevelopState>();
    read_develop_values(state, editor.edit, editor.raw_engine_used.has_value());
}

void reset_develop(Editor& editor, ui::MainWindowRoot& window) {
    editor.history_pending = "Reset";
    vantrel_core::edit::Edit reset = vantrel_core::edit::Edit::defaults();
    const auto& kept = editor.edit;
    reset.preset = kept.preset;
    reset.crop = kept.crop;
    reset.masks = kept.masks;
    reset.spots = kept.spots;
    reset.rating = kept.rating;
    reset.flag = kept.flag;
    reset.raw_engine = kept.raw_engine;
    if (editor.looks) vantrel_core::look::refresh_preset_copy(reset, editor.looks->presets);
    editor.edit = std::move(reset);
    push_develop_values(editor, window);
}

void push_white_balance_mode(const Editor& editor, ui::MainWindowRoot& window) {
    auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::DevelopState>();
    const int row = white_balance_row(editor.edit.white_balance);
    state.set_white_balance_mode(row);
    state.set_white_balance_custom(row == kCustomRow);
}

}  // namespace vantrel::editor::develop
