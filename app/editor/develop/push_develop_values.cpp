/*
 * Shows the open edit in the panel and brings that edit into the form the panel reads back. The
 * slider values go first, then the curve, white-balance menu, presets and marks, which therefore
 * see the adjusted edit.
 */
#include "app/editor/develop/push_develop_values.hpp"

#include "app/editor/curve/curve_editor.hpp"
#include "app/editor/develop/develop_actions.hpp"
#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/presets/presets_list.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/ui_globals.hpp"

namespace vantrel::editor {

void push_marks(ui::MainWindowRoot& window, std::uint8_t rating, std::uint8_t flag) {
    auto& library = ui::globals::UiGlobals::of(window).get<ui::globals::LibraryState>();
    library.set_photo_rating(rating);
    library.set_photo_flag(flag);
}

bool has_camera_make(const Editor& editor) {
    // False without an open photo, without a make and for an empty make.
    return editor.open && editor.open->photo.facts.make && !editor.open->photo.facts.make->empty();
}

void push_develop_values(Editor& editor, ui::MainWindowRoot& window) {
    auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::DevelopState>();
    // Taken once for both the write and the read-back: with differing values, default detail
    // settings would be stored as adjustments.
    const bool make = has_camera_make(editor);
    state.set_has_camera_make(make);
    write_develop_values(editor.edit, make, state);
    // The edit then holds exactly what the panel shows (detail groups at their defaults become
    // absent), so that the panel's own change reports find nothing new.
    develop::read_develop_values(state, editor.edit, make);
    curve::load_from_edit(editor);
    curve::push_tone_curve(editor, window);
    develop::push_white_balance_mode(editor, window);
    push_presets(editor, window);
    push_marks(window, editor.edit.rating, static_cast<std::uint8_t>(editor.edit.flag));
    // Drops the picker's rendering, which was made for the earlier edit state.
    editor.picker_render.reset();
    editor.edit_changed = true;
}

}  // namespace vantrel::editor
