/*
 * Compares the three hue values with those of the last push and, when one differs, computes both
 * strips together and hands them to the develop state.
 */
#include "app/editor/frame/hue_strips.hpp"

#include "app/editor/color/hue_rings.hpp"
#include "app/ui/globals/develop_state.hpp"
#include "app/ui/globals/ui_globals.hpp"

namespace vantrel::editor::frame {

bool push_hue_strips(Editor& editor, ui::MainWindowRoot& window) {
    const auto& develop = editor.edit.develop;
    const std::array<float, 3> key{develop.hue_center, develop.hue_range, develop.hue_shift};
    // The key is stored on the editor, so an unchanged hue costs one comparison a frame.
    if (editor.hue_strip_key == key) return false;
    editor.hue_strip_key = key;
    auto rings = image_develop::color_shift::hue_rings(key[0], key[1], key[2]);
    auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::DevelopState>();
    state.set_hue_strip(rings.selection);
    state.set_hue_shift_strip(rings.shifted);
    return true;
}

}  // namespace vantrel::editor::frame
