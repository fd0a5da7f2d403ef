#include "app/editor/develop/push_develop_values.hpp"

#include "app/editor/curve/curve_editor.hpp"
#include "app/editor/develop/develop_actions.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/ui_globals.hpp"


namespace vantrel::editor {

void push_marks(ui::MainWindowRoot& window, std::uint8_t rating, std::uint8_t flag) {
    auto& library = ui::globals::UiGlobals::of(window).get<ui::globals::LibraryState>();
    library.set_photo_rating(rating);
    library.set_photo_flag(flag);
}

void push_develop_values(Editor& editor, ui::MainWindowRoot& window) {
    auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::DevelopState>();
    write_develop_values(editor.edit, editor.raw_engine_used.has_value(), state);
    push_marks(window, editor.edit.rating, static_cast<std::uint8_t>(editor.edit.flag));
    develop::push_white_balance_mode(editor, window);
    curve::load_from_edit(editor);
    curve::push_tone_curve(editor, window);
    editor.picker_render.reset();
    editor.edit_changed = true;
}

}  // namespace vantrel::editor
