/*
 * Keeps the window's activity text and the Show Original switch in step with the editor.
 * sync_tool_panels gathers facts from editor and window, has them turned into a text and, when
 * Show Original comes on, closes an open crop tool and ends mask work. set_show_original changes
 * the editor's flag first and then syncs, since the sync reads it. Scroll gestures bypass all this
 * and go straight to the editor state's pan and zoom.
 */
#include "app/editor/tools/tool_panels.hpp"

#include "app/editor/crop/crop_actions.hpp"
#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/masks/mask_actions.hpp"
#include "app/editor/viewport/geometry.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/film_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "vendors/for_make.hpp"

#include <fmt/format.h>

#include <cmath>

namespace vantrel::editor {
namespace {

// A missing or unknown make falls back to Fujifilm; another vendor is shown by its id as returned.
std::string vendor_display(const std::optional<std::string>& make) {
    const auto vendor = make ? vantrel_vendors::for_make(*make) : std::nullopt;
    if (!vendor || *vendor == "fujifilm") return "Fujifilm";
    return *vendor;
}

// Show Original has just been switched on: nothing may be left half done under it.
void close_unfinished(Editor& editor, ui::MainWindowRoot& window) {
    if (editor.tool == Tool::Crop) {
        editor.crop_tool.reset();
        editor.tool = Tool::None;
        // Only the gesture's leftovers go; the crop values are not touched here.
        editor.edit.crop.drag.reset();
        editor.edit.crop.straighten_base.reset();
        editor.edit_changed = true;
        // Read before the fit: the view counts as changed when fit_view says so, or when it wasn't
        // fitted until now.
        const bool was_fit = editor.fit;
        if (fit_view(editor) || !was_fit) editor.view_changed = true;
        editor.fit = true;
        crop::push_crop(editor, window);
    }
    // A stroke being painted is committed, an emptied mask dropped and the selection left.
    const bool mask_gesture = !std::holds_alternative<image_develop::masks::GestureIdle>(editor.masks.gesture);
    if (mask_gesture || editor.masks.drag) {
        masks::leave_selection(editor);
        masks::push_masks(editor, window);
        masks::push_masks_flag(editor, window);
    }
}

}  // namespace

// The first match wins, so the order ranks the messages: Show Original hides the rest, a failed
// decode outranks loading, and loading outranks a download.
std::string activity_text(const ActivityFacts& facts) {
    if (facts.show_original) return "Displaying original";
    // The embedded preview stands in for a RAW file that couldn't be developed: it is shown, not
    // edited, as an edit made on it would have nowhere to be kept.
    if (facts.photo_open && facts.decode_failed) return "Couldn't develop the RAW file";
    if (facts.photo_open && facts.load_state != 0 && !facts.stored)
        return fmt::format("Developing {}…", facts.photo_name);
    // A fraction of 0.426 reads 43%.
    if (facts.lut_download)
        return fmt::format("Downloading {} film simulations… {}%", vendor_display(facts.camera_make),
                           std::lround(*facts.lut_download * 100.0f));
    return {};
}

// Also true when the text is empty, so it means something only beside a text that isn't.
bool activity_busy(const ActivityFacts& facts) { return !facts.show_original && !(facts.photo_open && facts.decode_failed); }

void sync_tool_panels(Editor& editor, ui::MainWindowRoot& window) {
    auto& globals = ui::globals::UiGlobals::of(window);
    ActivityFacts facts;
    facts.show_original = editor.tool_active;
    facts.photo_open = editor.file.has_value();
    facts.load_state = window.photo_state();
    facts.stored = editor.saved_edit.has_value();
    facts.photo_name = window.photo_name().toStdString();
    // In other download states the progress stays unset, which keeps the download message away.
    if (editor.film_download_state == 1) facts.lut_download = globals.get<ui::globals::FilmState>().download_progress();
    if (editor.open) facts.camera_make = editor.open->photo.facts.make;
    facts.decode_failed = editor.full_decode_failed;

    const QString text = QString::fromStdString(activity_text(facts));
    // Read before the new text goes in. Later syncs with Show Original on find its text already
    // there and so don't close the tools again.
    const bool was_empty = window.activity_text().isEmpty();
    window.set_activity_busy(activity_busy(facts));
    if (text != window.activity_text()) window.set_activity_text(text);
    if (editor.tool_active && was_empty) close_unfinished(editor, window);
}

void set_show_original(Editor& editor, ui::MainWindowRoot& window, bool on) {
    // Forced off before the comparison, so without a photo even a request to switch on ends a Show
    // Original that is still active.
    if (!editor.open) on = false;
    if (on == editor.tool_active) return;
    editor.tool_active = on;
    ui::globals::UiGlobals::of(window).get<ui::globals::EditorState>().write_show_original(on);
    editor.picker_render.reset();
    editor.edit_changed = true;
    sync_tool_panels(editor, window);
}

void forward_scroll(ui::MainWindowRoot& window, float dx, float dy, float x, float y, bool pan) {
    auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::EditorState>();
    if (pan)
        state.pan(dx, dy);
    else
        state.zoom(std::pow(1.004, static_cast<double>(dy)), x, y);
}

}  // namespace vantrel::editor
