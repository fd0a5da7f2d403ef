/*
 * Forwards the arithmetic calls to the functions of the same names in `window`, and turns a chord
 * into text through the keymap's label.
 */
#include "app/ui/window/shortcut_functions.hpp"

#include "app/keymap/publish.hpp"
#include "app/ui/window/shortcut_rules.hpp"

namespace vantrel::ui {

// The `window::` qualifier is required: unqualified, the name would find this member itself and
// recurse without end.
int ShortcutRules::step_target(int focus_index, int delta) const { return window::step_target(focus_index, delta); }

int ShortcutRules::move_rows_target(int photo_count, int focus_index, int columns, int delta) const {
    return window::move_rows_target(photo_count, focus_index, columns, delta);
}

float ShortcutRules::scaled_brush_size(float size, float factor) const { return window::scaled_brush_size(size, factor); }

float ShortcutRules::stepped_brush_hardness(float hardness, float step) const {
    return window::stepped_brush_hardness(hardness, step);
}

QString ShortcutRules::chord_text(const globals::KeyChordValue& chord) const {
    return QString::fromStdString(keymap::chord_label(chord.chord()));
}

}  // namespace vantrel::ui
