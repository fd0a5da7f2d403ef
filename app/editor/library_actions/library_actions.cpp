/*
 * Connects the library screen's and its dialogs' callbacks to the operations behind them. Two
 * kinds of handler are installed: install_passing gives the body the cell, for operations that
 * borrow the editor themselves, while shared::install gives it the editor and window directly. A
 * passing handler that needs editor state first copies it out through read, whose borrow has ended
 * by the time the operation runs. Handing over a reference into the library instead would outlive
 * that borrow.
 */
#include "app/editor/library_actions/library_actions.hpp"

#include "app/editor/eject/eject.hpp"
#include "app/editor/importing/importing.hpp"
#include "app/editor/navigation/navigation.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/library/locations/sidebar_rows.hpp"
#include "app/library/model/library.hpp"
#include "app/platform/desktop/desktop_platform.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/library_state.hpp"

#include <algorithm>

namespace vantrel::editor::library_actions {
namespace {

using ui::globals::DialogsState;
using ui::globals::LibraryState;
using Weak = std::weak_ptr<EditorCell>;

// Handlers that hand on to an operation that borrows by itself hold the cell weakly and borrow
// nothing.
template <class... A, class Body>
void install_passing(ui::globals::Callback<A...>& callback, const callbacks::Wiring& w, Body body) {
    // The stored callback must not keep the cell alive, so it locks the cell for each call and
    // does nothing once the cell is gone. The local shared pointer then holds the cell until the
    // body returns.
    callback.install([weak = Weak(w.cell), body = std::move(body)](A... args) {
        if (auto cell = weak.lock()) body(cell, args...);
    });
}

// A shared look at the editor: what the handler copies before it calls the operation.
template <class T, class Read>
std::optional<T> read(const std::shared_ptr<EditorCell>& cell, Read read) {
    // The borrow lasts until this function returns, so the result must be a copy. None means that
    // the look wasn't possible: wrong thread, no window or no library. Where T is itself optional,
    // the outer level says that and the inner one says that the value was absent, so callers test
    // both.
    auto editor = cell->borrow();
    if (std::this_thread::get_id() != editor->ui_thread || !editor->window || !editor->library) return std::nullopt;
    return read(*editor, *editor->library);
}

// Negative rows are raised to 0 before the lookup, so row -1 gives the same answer as row 0.
std::optional<std::filesystem::path> row_path(const library::Library& library, int row) {
    return library::locations::path_of_row(library, std::max(row, 0));
}

}  // namespace

void install_show_editor(const callbacks::Wiring& w) {
    install_passing(w.window.show_editor_callback, w, [](const std::shared_ptr<EditorCell>& cell, bool on) {
        if (!on) return navigation::back_to_library(cell);
        // Without a current photo the index is 0. A failed read gives none instead, and then the
        // screen isn't switched.
        const auto current = read<std::int32_t>(cell, [](const Editor&, const library::Library& library) {
            return static_cast<std::int32_t>(library.current.value_or(0));
        });
        if (current) navigation::show_photo_at(cell, *current);
    });
}

void install_show_photo(const callbacks::Wiring& w) {
    install_passing(w.globals.get<LibraryState>().open_in_editor_callback, w,
                    [](const std::shared_ptr<EditorCell>& cell, int index) { navigation::show_photo_at(cell, index); });
}

void install_step_photo(const callbacks::Wiring& w) {
    install_passing(w.globals.get<LibraryState>().step_in_editor_callback, w, [](const std::shared_ptr<EditorCell>& cell, int step) {
        const auto current = read<std::optional<std::size_t>>(cell, [](const Editor&, const library::Library& l) { return l.current; });
        // The first test covers a failed read, the second a library with no current photo; there
        // is nothing to step from in either case.
        if (!current || !*current) return;
        // Wrapping addition; the selection clamps into the view.
        const auto next = static_cast<std::int32_t>(static_cast<std::uint32_t>(**current) + static_cast<std::uint32_t>(step));
        // From photo 5 a step of -1 gives 4; from photo 0 it gives -1. The sum is made unsigned
        // because signed overflow would be undefined.
        navigation::show_photo_at(cell, next);
    });
}

void install_select_photo(const callbacks::Wiring& w) {
    shared::install(w.globals.get<LibraryState>().focus_photo_at_callback, w.cell, [](Editor& editor, ui::MainWindowRoot&, int index) {
        if (editor.library) editor.library->select_single(index);
    });
}

void install_open_location(const callbacks::Wiring& w) {
    install_passing(w.globals.get<LibraryState>().open_folder_callback, w, [](const std::shared_ptr<EditorCell>& cell, int row) {
        using Target = std::pair<std::filesystem::path, std::optional<std::filesystem::path>>;
        // The row's path and the open file are copied under one borrow, so both describe the same
        // moment.
        const auto target = read<std::optional<Target>>(cell, [row](const Editor& editor, const library::Library& library) {
            auto path = row_path(library, row);
            return path ? std::optional<Target>(Target{*path, editor.file}) : std::nullopt;
        });
        if (target && *target) navigation::open_folder(cell, (*target)->first, (*target)->second);
    });
}

void install_toggle_location(const callbacks::Wiring& w) {
    shared::install(w.globals.get<LibraryState>().toggle_location_callback, w.cell, [](Editor& editor, ui::MainWindowRoot&, int row) {
        if (!editor.library) return;
        auto& library = *editor.library;
        const auto path = row_path(library, row);
        if (!path) return;
        auto& places = library.places;
        // erase returns 0 when the path wasn't expanded, and only then is it inserted: one call
        // collapses an open row and expands a closed one.
        if (places.expanded_paths.erase(*path) == 0) places.expanded_paths.insert(*path);
        // Its count and subfolders are taken again: a folder looked at may have changed.
        places.rescan_paths.insert(*path);
        // Called after both sets are updated, since the refresh is handed the library that holds
        // them. The service is optional.
        if (library.services().refresh_locations) library.services().refresh_locations(library);
    });
}

void install_eject_location(const callbacks::Wiring& w) {
    install_passing(w.globals.get<LibraryState>().eject_card_callback, w, [](const std::shared_ptr<EditorCell>& cell, int row) {
        const auto path = read<std::optional<std::filesystem::path>>(
            cell, [row](const Editor&, const library::Library& library) { return row_path(library, row); });
        // The path is a copy, so it stays valid whatever the eject does to the library's rows.
        if (path && *path) eject::request_eject(cell, **path);
    });
}

void install_eject_folder_volume(const callbacks::Wiring& w) {
    install_passing(w.globals.get<LibraryState>().eject_folder_volume_callback, w, [](const std::shared_ptr<EditorCell>& cell) {
        const auto folder = read<std::optional<std::filesystem::path>>(
            cell, [](const Editor&, const library::Library& library) { return library.folder; });
        // Here the open folder itself names what to eject, so no row is needed; without an open
        // folder nothing is requested.
        if (folder && *folder) eject::request_eject(cell, **folder);
    });
}

void install_pick_folder(const callbacks::Wiring& w) {
    install_passing(w.globals.get<LibraryState>().open_folder_clicked_callback, w, [](const std::shared_ptr<EditorCell>& cell) {
        // The answer may come long after this handler has returned, so the dialog's callback gets
        // its own weak pointer instead of the locked cell.
        platform::desktop::platform().pick_photo_folder([weak = Weak(cell)](std::filesystem::path picked) {
            if (picked.empty()) return;
            // The dialog may answer inside this callback: the folder opens on the next turn.
            ui_timers().once(Millis{0}, [weak, picked = std::move(picked)] {
                // Locked again here, because the cell can go away between the dialog's answer and
                // the timer's turn.
                if (auto cell = weak.lock()) navigation::open_picked_folder(cell, picked);
            });
        });
    });
}

void install_card_edit_answered(const callbacks::Wiring& w) {
    // The answer arrives as a byte; any nonzero value counts as yes, and a no is passed on too.
    install_passing(w.globals.get<DialogsState>().card_edit_confirmed_callback, w,
                    [](const std::shared_ptr<EditorCell>& cell, quint8 open) { navigation::answer_card_edit(cell, open != 0); });
}

void install_eject_answered(const callbacks::Wiring& w) {
    install_passing(w.globals.get<DialogsState>().eject_confirmed_callback, w,
                    [](const std::shared_ptr<EditorCell>& cell, quint8 eject) { eject::answer_eject(cell, eject != 0); });
}

void install_open_import_dialog(const callbacks::Wiring& w) {
    shared::install(w.globals.get<LibraryState>().import_clicked_callback, w.cell, [](Editor& editor, ui::MainWindowRoot&) {
        if (editor.library) editor.library->open_import_dialog();
    });
}

void install_import(const callbacks::Wiring& w) {
    shared::install(w.globals.get<DialogsState>().import_callback, w.cell,
                    [](Editor& editor, ui::MainWindowRoot& window) { importing::start(editor, window); });
}

void install_choose_import_folder(const callbacks::Wiring& w) {
    // Passes the cell and not a borrowed editor, as choose_folder takes the shared pointer.
    install_passing(w.globals.get<DialogsState>().choose_import_folder_callback, w,
                    [](const std::shared_ptr<EditorCell>& cell) { importing::choose_folder(cell); });
}

void install_stop_import(const callbacks::Wiring& w) {
    shared::install(w.globals.get<LibraryState>().stop_import_callback, w.cell,
                    [](Editor& editor, ui::MainWindowRoot&) { importing::stop(editor); });
}

}  // namespace vantrel::editor::library_actions
