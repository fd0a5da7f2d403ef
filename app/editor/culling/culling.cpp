#include "app/editor/culling/culling.hpp"

#include "app/editor/develop/push_develop_values.hpp"
#include "app/editor/is_idle.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/library/model/library.hpp"
#include "app/platform/desktop/folders.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/window/main_window_root.hpp"
#include "base/count_text.hpp"
#include "records/edit/history/edit_history.hpp"
#include "records/edit/rating_text.hpp"
#include "store/thread/edit_store.hpp"

#include <algorithm>

namespace vantrel::editor::culling {
namespace {

using vantrel_core::edit::PhotoFlag;

// The photos marked: the open photo with a stored edit on the editor page, else the library's
// selection in view order. `photos` are their indices in the library, where it lists them. The
// paths travel as text: copying a path copies each of its components too, and a selection of
// thousands is copied on the UI thread.
struct Targets {
    std::vector<std::string> paths;
    std::vector<std::size_t> photos;
};

Targets targets_of(const Editor& editor, const ui::MainWindowRoot& window) {
    Targets out;
    const auto* library = editor.library ? &*editor.library : nullptr;
    if (window.editor_showing()) {
        if (!editor.file || !editor.saved_edit) return out;
        out.paths.push_back(editor.file->native());
        if (library)
            if (auto index = library::index_of(library->photos, *editor.file)) out.photos.push_back(*index);
        return out;
    }
    if (!library) return out;
    // By index: a selection of thousands is marked without hashing or comparing its paths.
    out.photos = library->selected_photos();
    out.paths.reserve(out.photos.size());
    for (std::size_t i : out.photos) out.paths.push_back(library->photos[i].path.native());
    return out;
}

}  // namespace

std::uint8_t clamp_rating(int rating) { return static_cast<std::uint8_t>(std::clamp(rating, 0, 5)); }

std::uint8_t flag_of(int flag) { return flag == 1 || flag == 2 ? static_cast<std::uint8_t>(flag) : 0; }

std::string flag_label(std::uint8_t flag) {
    switch (flag) {
        case 1: return "Picked";
        case 2: return "Rejected";
        default: return "Unflagged";
    }
}

std::string marks_status(const std::vector<std::string>& targets, const std::string& label) {
    if (targets.size() == 1)
        return platform::desktop::path_display(std::filesystem::path(targets.front()).filename()) + " · " + label;
    return base::counted(targets.size(), "photo", "photos") + " · " + label;
}

void apply_marks(Editor& editor, ui::MainWindowRoot& window, std::optional<std::uint8_t> rating, std::uint8_t flag) {
    auto targets = targets_of(editor, window);
    if (targets.paths.empty()) return;
    if (window.editor_showing() && !is_idle(editor)) return;

    if (editor.library && !targets.photos.empty()) {
        auto& library = *editor.library;
        std::vector<std::size_t> rows;
        rows.reserve(targets.photos.size());
        for (std::size_t i : targets.photos) {
            auto& photo = library.photos[i];
            if (rating) photo.rating = *rating;
            if (flag != kFlagUnchanged) photo.flag = flag;
            photo.marks_known = true;
            if (i < library.positions.size() && library.positions[i]) rows.push_back(*library.positions[i]);
        }
        library.marked_by_user(targets.photos, rating.has_value(), flag != kFlagUnchanged);
        std::sort(rows.begin(), rows.end());
        library.marks_changed_in(rows);
    }
    vantrel_store::catalog::Marks marks;
    marks.rating = rating;
    if (flag != kFlagUnchanged) marks.flag = static_cast<PhotoFlag>(flag);
    const bool open_photo_marked = window.editor_showing() ||
                                   (editor.file && std::find(targets.paths.begin(), targets.paths.end(), editor.file->native()) !=
                                                       targets.paths.end());
    if (editor.file && editor.saved_edit && open_photo_marked) {
        // Both copies, so that the next commit finds the marks already stored.
        marks.apply(editor.edit);
        marks.apply(*editor.saved_edit);
        if (editor.history) editor.history->amend_current(editor.edit);
        push_marks(window, editor.edit.rating, static_cast<std::uint8_t>(editor.edit.flag));
    } else if (editor.file && open_photo_marked) {
        // Still loading: its edit may have been read before these marks, and would bring the
        // older ones back into Develop and, with the next change, into the catalog.
        editor.marks_while_loading.add(marks);
    }

    const std::string label = rating ? vantrel_core::edit::rating::stars_text(*rating) : flag_label(flag);
    const auto text = QString::fromStdString(marks_status(targets.paths, label));
    // The store keeps the marks like an edit: waiting while the catalog can't take them, and
    // kept at a quit; the library and the editor read them back with the photo's edit.
    if (editor.store) vantrel_store::save_marks(*editor.store, std::move(targets.paths), marks);
    window.set_status_text(text);
    show_status(window, text);
}

void install_set_rating(const callbacks::Wiring& w) {
    shared::install(w.globals.get<ui::globals::LibraryState>().set_rating_callback, w.cell,
                    [](Editor& editor, ui::MainWindowRoot& window, int rating) {
                        apply_marks(editor, window, clamp_rating(rating), kFlagUnchanged);
                    });
}

void install_set_flag(const callbacks::Wiring& w) {
    shared::install(w.globals.get<ui::globals::LibraryState>().set_flag_callback, w.cell,
                    [](Editor& editor, ui::MainWindowRoot& window, int flag) {
                        apply_marks(editor, window, std::nullopt, flag_of(flag));
                    });
}

}  // namespace vantrel::editor::culling
