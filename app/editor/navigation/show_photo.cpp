// Showing a photo of the library in the editor, opening one by its path, and the memory-card
// question asked before either.
#include "app/editor/frame/request_frame.hpp"
#include "app/editor/load/open_photo.hpp"
#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/navigation/navigation.hpp"
#include "app/editor/navigation/rules.hpp"
#include "app/library/model/library.hpp"
#include "app/library/wiring/library_wiring.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/ui_globals.hpp"

#include <thread>

namespace vantrel::editor::navigation {
// A refusal stores the target along with the card, so that answer_card_edit can repeat the same
// navigation later. Callers must stop when this returns false. With no library there are no
// locations to check, and the photo is allowed.
bool card_edit_allowed(Editor& editor, const std::filesystem::path& photo, NavTarget target) {
    if (!editor.library) return true;
    const auto card = card_of(photo, editor.library->places.places);
    if (!card || editor.cards_allowed.contains(*card)) return true;
    // Only one request is kept: a newer one replaces the one still waiting for an answer.
    editor.card_edit_request = CardEditRequest{*card, std::move(target)};
    if (editor.window) ui::globals::UiGlobals::of(*editor.window).get<ui::globals::DialogsState>().set_card_edit_prompt_visible(true);
    return false;
}

// Works in three steps: choose and check under a borrow, open the photo with none held, then
// borrow again to set the flags. What the opening needs is copied into the locals here, since the
// references into the library end with the first borrow.
void show_photo_at(const std::shared_ptr<EditorCell>& cell, std::int32_t index) {
    bool editing = false;
    bool deferred = false;
    std::filesystem::path path;
    std::optional<QImage> thumbnail;
    std::optional<KeepView> keep;
    {
        auto editor = cell->borrow_mut();
        if (!usable(*editor) || !editor->library) return;
        auto& library = *editor->library;
        auto& window = *editor->window;
        // Read before select_single, which moves the current row; the comparison further down
        // needs the old one.
        const auto before = library.current;
        const auto row = library.select_single(index);
        if (!row) return;
        editing = window.editor_showing();
        // The view maps rows to photo indexes, and thumbnail_slots is indexed by photo, not by
        // row.
        const std::size_t photo = library.view[*row];
        path = library.photos[photo].path;
        if (!editing) {
            // The card question belongs to entering the editor from the grid; stepping between
            // photos with the editor showing doesn't ask. The target holds the row that was
            // selected, not the index passed in, which may have been out of range.
            if (!card_edit_allowed(*editor, path, NavTarget{NavTarget::Kind::ShowAt, static_cast<std::int32_t>(*row), {}})) return;
            // A photo whose thumbnail failed may not decode either: the grid stays until it does.
            deferred = photo < library.thumbnail_slots.size() && library.thumbnail_slots[photo].failed;
        }
        if (!deferred) window.set_editor_showing(true);
        // The photo is already open, so a redraw is enough. If the editor was showing this very
        // row, not even that is needed.
        if (!deferred && editor->file && library::same_path(*editor->file, path) && window.photo_state() != 0) {
            library.publish_current();
            if (editing && before && *before == *row) return;
            editor->view_changed = true;
            editor->histogram_changed = true;
            // request_frame takes the cell, so the borrow has to end first.
            editor.release();
            frame::request_frame(cell);
            return;
        }
        load::hold_thumbnail_decoders(*editor);
        library.publish_current();
        thumbnail = library.item_with_thumbnail(*row);
        std::optional<std::pair<std::uint32_t, std::uint32_t>> image;
        if (editor->open) image = std::pair{editor->open->width(), editor->open->height()};
        // Uses the value of editing from before the editor was shown: coming from the grid, no
        // view is carried over.
        keep = keep_view_of(editing, editor->fit, image, editor->pan, editor->zoom, editor->viewport_size);
    }
    load::open_photo(cell, path, std::move(thumbnail), keep);
    auto editor = cell->borrow_mut();
    // Opened from the grid, return_to_library is set; opened from within the editor, it isn't.
    // enter_editor is set just when showing the editor was put off above.
    editor->return_to_library = !editing;
    editor->enter_editor = deferred;
}

void go_to_photo(const std::shared_ptr<EditorCell>& cell, std::filesystem::path path) {
    {
        auto editor = cell->borrow_mut();
        if (!usable(*editor)) return;
        // The target gets a copy of the path, which is still needed below when the photo is
        // allowed.
        if (!card_edit_allowed(*editor, path, NavTarget{NavTarget::Kind::OpenPath, 0, path})) return;
        if (auto* library = editor->library.get()) {
            std::optional<std::filesystem::path> parent;
            // A bare root has no relative part and so gets no parent; no folder is read for it.
            if (path.has_relative_path()) parent = path.parent_path();
            bool shown = false;
            if (parent && library->folder && library::same_path(*library->folder, *parent)) {
                for (std::size_t i = 0; i < library->photos.size(); ++i) {
                    if (!library::same_path(library->photos[i].path, path)) continue;
                    // positions leads from a photo to its view row and is empty for one that isn't
                    // in the view. Such a photo leaves shown false although it was found, and its
                    // folder is read with the photo as the selection.
                    if (i < library->positions.size() && library->positions[i]) {
                        library->select_single(static_cast<int>(*library->positions[i]));
                        shown = true;
                    }
                    break;
                }
            }
            // Not in the open folder, or hidden by the filter or the search: read its folder.
            if (!shown && parent)
                library::wiring::open_folder(*editor, *parent, path,
                                             [](library::Library& l, const base::Error* e) { on_photo_folder_listed(l, e); });
        }
        editor->window->set_editor_showing(true);
        load::hold_thumbnail_decoders(*editor);
        if (editor->library) editor->library->publish_current();
    }
    load::open_photo(cell, std::move(path), std::nullopt, std::nullopt);
    auto editor = cell->borrow_mut();
    // The editor is showing already, so neither flag is wanted; this also clears what an earlier
    // show_photo_at left.
    editor->return_to_library = false;
    editor->enter_editor = false;
}

void answer_card_edit(const std::shared_ptr<EditorCell>& cell, bool open_anyway) {
    NavTarget target;
    {
        auto editor = cell->borrow_mut();
        if (!usable(*editor)) return;
        ui::globals::UiGlobals::of(*editor->window).get<ui::globals::DialogsState>().set_card_edit_prompt_visible(false);
        // Taking the request out means a second answer finds none and does nothing.
        auto request = std::exchange(editor->card_edit_request, std::nullopt);
        if (!request) return;
        // The card must be allowed before the navigation is repeated, or card_edit_allowed would
        // raise the prompt again.
        if (open_anyway) editor->cards_allowed.insert(request->card);
        target = std::move(request->target);
    }
    // The borrow is over by now, as the functions called here each take the cell themselves.
    if (open_anyway) {
        // A declined ShowAt needs no action, since it was asked from the grid and the grid is
        // still showing.
        if (target.kind == NavTarget::Kind::ShowAt) show_photo_at(cell, target.index);
        else go_to_photo(cell, std::move(target.path));
    } else if (target.kind == NavTarget::Kind::OpenPath && target.path.has_relative_path()) {
        // Declined: the library shows the photo's folder, from where it can be imported.
        open_folder_plain(cell, target.path.parent_path());
    }
}

}  // namespace vantrel::editor::navigation
