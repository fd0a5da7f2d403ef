#include "app/editor/close_photo.hpp"

#include "app/editor/crop/crop_actions.hpp"
#include "app/editor/heal/push_heal.hpp"
#include "app/editor/masks/mask_actions.hpp"
#include "app/editor/tools/tool_panels.hpp"

#include "app/editor/develop/push_develop_values.hpp"
#include "app/editor/edits/commit.hpp"
#include "app/editor/frame/present.hpp"
#include "app/editor/history/show_in_ui.hpp"
#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/render_worker/render_worker.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/ui_globals.hpp"

namespace vantrel::editor {

void push_photo_details(Editor& editor, ui::MainWindowRoot& window, const std::string& text) {
    constexpr std::string_view separator = " \xC2\xB7 ";
    const auto at = text.rfind(separator);
    const std::string last = at == std::string::npos ? text : text.substr(at + separator.size());
    QVariantList rows;
    if (!last.empty()) rows.push_back(QString::fromStdString(last));
    editor.photo_details = last;
    window.photo_details()->set_rows(rows);
}

void reset_photo_state(Editor& editor, ui::MainWindowRoot& window) {
    frame::clear_image(window, "viewport_image");
    frame::clear_image(window, "histogram_image");
    // The GPU objects go on this thread: the device they belong to is used from here alone.
    editor.open.reset();
    if (editor.render_worker) editor.render_worker->forget();
    auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::EditorState>();
    state.write_show_original(false);
    editor.tool_active = false;
    editor.picker_render.reset();
    editor.tool = Tool::None;
    editor.crop_tool.reset();
    editor.edit.crop = vantrel_core::edit::Crop{};
    crop::push_crop(editor, window);
    // The overlay switch is the user's choice, not the photo's: it outlives the photo.
    const bool overlay = editor.masks.overlay;
    editor.masks = image_develop::masks::MaskEditor{};
    editor.masks.overlay = overlay;
    editor.edit.masks.clear();
    masks::push_masks(editor, window);
    editor.edit.spots.clear();
    heal::close_tool(editor);
    heal::push_heal(editor, window);
}

void clear_photo(Editor& editor, ui::MainWindowRoot& window) {
    save_open_edit(editor);
    editor.saved_edit.reset();
    editor.file.reset();
    editor.file_stamp.reset();
    editor.history.reset();
    editor.saved_history_revision.reset();
    editor.history_pending.reset();
    history::show_in_ui(editor, window);
    reset_photo_state(editor, window);
    editor.edit = vantrel_core::edit::Edit::defaults();
    push_marks(window, 0, 0);
    frame::clear_image(window, "placeholder_image");
    window.set_photo_name({});
    window.set_photo_stem({});
    push_photo_details(editor, window, {});
    window.set_engine_notice({});
    window.set_photo_state(0);
    sync_tool_panels(editor, window);
}

}  // namespace vantrel::editor
