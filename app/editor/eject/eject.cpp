/*
 * Takes an eject from the request to its outcome, with the volume's path parked in the editor
 * between steps. A request either starts at once or leaves the path in eject_pending behind a
 * prompt; the answer takes it out, closes the open photo if it lies on the volume and, if an
 * import or export must stop first, moves the path to eject_after_stop. The eject itself runs on a
 * job thread that touches no editor state, and its result is handed back to the UI thread, where
 * the library and status line are updated. Functions given the cell borrow it themselves, so a
 * borrow must end before another of them is called.
 */
#include "app/editor/eject/eject.hpp"

#include "app/editor/batch_export/batch_control.hpp"
#include "app/editor/close_photo.hpp"
#include "app/editor/eject/eject_rules.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/editor/threads.hpp"
#include "app/library/locations/places_list.hpp"
#include "app/library/model/library.hpp"
#pragma push_macro("slots")
#undef slots
#include "app/library/thumbnails/thumbnails.hpp"
#pragma pop_macro("slots")
#include "app/platform/desktop/desktop_platform.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "base/log.hpp"
#include "base/unicode.hpp"

#include <fmt/format.h>

#include <chrono>
#include <thread>

namespace vantrel::editor::eject {
namespace {

using library::within;
using ui::globals::DialogsState;
using ui::globals::LibraryState;

// The thread is compared first, so the window pointer is only looked at on the UI thread.
bool usable(const Editor& editor) { return std::this_thread::get_id() == editor.ui_thread && editor.window; }

// Gathers what the rules need from the editor as it is now. Take it again after any wait, since an
// import or export may have ended meanwhile.
VolumeUsers users_of(const Editor& editor) {
    VolumeUsers users;
    users.open_photo = editor.file;
    users.importing = editor.import_job.has_value();
    users.import_source = editor.import_source;
    users.exporting = editor.batch_export != nullptr;
    users.batch_paths = editor.batch_photos;
    return users;
}

QString qs(const std::string& text) { return QString::fromStdString(text); }

std::string shown(const std::filesystem::path& path) { return base::lossy_utf8(path.native()); }

// Both the start and the failure path build the work status here: end_work_status is given the
// text to end, so the two must match exactly.
QString ejecting_text(const std::string& label) { return qs(fmt::format("Ejecting {}…", label)); }

// The sidebar follows the system's volumes; true when the list changed.
bool find_cards(library::Library& library) {
    return library::locations::refresh_list(library.places, library.services().places);
}

void refresh_model(library::Library& library) {
    if (library.services().refresh_locations) library.services().refresh_locations(library);
}

}  // namespace

void request_eject(const std::shared_ptr<EditorCell>& cell, std::filesystem::path volume) {
    {
        // This borrow lasts only for the inner block, because start_eject borrows the cell again.
        // The volume is moved from only on the path that returns, so it is still whole for the
        // call after the block.
        auto editor = cell->borrow_mut();
        if (!usable(*editor)) return;
        const auto why = reasons(users_of(*editor), volume);
        bool removable = false;
        if (editor->library)
            for (const auto& l : editor->library->places.places)
                if (library::same_path(l.path, volume)) {
                    // The first place with the same path decides. A volume that isn't in the list
                    // counts as not removable, and is then asked about only if something uses it.
                    removable = l.kind == library::kind_removable;
                    break;
                }
        if (removable || !why.empty()) {
            const auto label = volume_label(volume);
            auto& dialogs = ui::globals::UiGlobals::of(*editor->window).get<DialogsState>();
            dialogs.set_eject_title(qs(prompt_title(label)));
            dialogs.set_eject_message(qs(prompt_message(label, why)));
            dialogs.set_eject_prompt_visible(true);
            // One question is held at a time: a new request replaces the volume of an unanswered
            // one.
            editor->eject_pending = std::move(volume);
            return;
        }
    }
    start_eject(cell, volume);
}

void answer_eject(const std::shared_ptr<EditorCell>& cell, bool eject) {
    std::optional<std::filesystem::path> volume;
    {
        auto editor = cell->borrow_mut();
        if (!usable(*editor)) return;
        ui::globals::UiGlobals::of(*editor->window).get<DialogsState>().set_eject_prompt_visible(false);
        // Taking the volume out makes the answer count once: a second answer finds nothing pending
        // and returns below. A refusal drops the volume the same way.
        volume = std::exchange(editor->eject_pending, std::nullopt);
    }
    if (!volume || !eject) return;
    {
        auto editor = cell->borrow_mut();
        if (!usable(*editor)) return;
        auto& window = *editor->window;
        // Read afresh rather than remembered from the request: an import that ended while the
        // prompt was up no longer has to be stopped.
        const auto users = users_of(*editor);
        if (editor->file && within(*editor->file, *volume)) clear_photo(*editor, window);
        bool waits = false;
        // This can be true only if import_job held a value when the users were gathered, which the
        // dereference below relies on.
        if (import_uses(users, *volume)) {
            (*editor->import_job)->store(true);
            waits = true;
        }
        if (export_uses(users, *volume)) {
            // Stop, keeping what was written (unless the user's stop already said to delete it);
            // the worker ends after the photo in hand.
            editor->batch_export->stop_unless_stopped();
            waits = true;
        }
        if (waits) {
            // The stops are only asked for here. The volume stays parked until start_waiting_eject
            // finds both jobs gone.
            show_work_status(window, qs(fmt::format("Stopping what uses {} before ejecting it…", volume_label(*volume))));
            editor->eject_after_stop = std::move(volume);
            return;
        }
    }
    start_eject(cell, *volume);
}

void start_eject(const std::shared_ptr<EditorCell>& cell, const std::filesystem::path& volume) {
    auto editor = cell->borrow_mut();
    if (!usable(*editor)) return;
    start_eject(*editor, *editor->window, volume);
}

void start_eject(Editor& editor, ui::MainWindowRoot& window, const std::filesystem::path& volume) {
    auto label = volume_label(volume);
    // Said in either view until the eject ends: the library's card row is not all the user sees.
    show_work_status(window, ejecting_text(label));
    // Without a library the eject still runs; only the marks on the card and the folder are left
    // out.
    if (auto* library = editor.library.get()) {
        library->ejecting_volume = volume;
        if (library->folder && within(*library->folder, volume)) {
            // No thumbnail work on a volume on its way out; the result ends the hold early.
            if (library->thumbnails()) library->thumbnails()->pause_for(std::chrono::seconds(120));
            auto& state = ui::globals::UiGlobals::of(window).get<LibraryState>();
            state.set_eject_name(qs(label));
            // The eject state is 1 while the open folder's volume is being ejected; on_ejected
            // sets it to 0 after a failure and to 2 after success.
            state.set_eject_state(1);
        }
        refresh_model(*library);
    }
    // Handed to start_job as the failure path, so that an unexpected error also ends in on_ejected
    // and the library doesn't keep showing the volume as ejecting. It copies the label, so it has
    // to be built before the job below moves the label away.
    auto failed = [volume, label](const std::string& what) {
        EjectResult result{volume, label, "unexpected error (" + what + ")"};
        shared::hand_to_ui(shared::Job([result = std::move(result)](Editor& editor, ui::MainWindowRoot& window) {
            on_ejected(editor, window, result);
        }));
    };
    threads::start_job([volume, label = std::move(label)]() mutable { eject_job(std::move(volume), std::move(label)); },
                       std::move(failed));
}

// Any running import or export holds the eject back, even one that doesn't use the volume. If both
// were stopped, the call made when the first ends returns here and the call after the second
// starts the eject. Emptying eject_after_stop keeps it from starting twice.
void start_waiting_eject(Editor& editor, ui::MainWindowRoot& window) {
    if (editor.import_job || editor.batch_export || !editor.eject_after_stop) return;
    const auto volume = *std::exchange(editor.eject_after_stop, std::nullopt);
    start_eject(editor, window, volume);
}

// Only the message is rewritten. When the last user has gone, the reasons are empty and the text
// turns into the general caution about other apps.
void follow_users(Editor& editor, ui::MainWindowRoot& window) {
    if (!editor.eject_pending) return;
    auto& dialogs = ui::globals::UiGlobals::of(window).get<DialogsState>();
    if (!dialogs.eject_prompt_visible()) return;
    const auto& volume = *editor.eject_pending;
    dialogs.set_eject_message(qs(prompt_message(volume_label(volume), reasons(users_of(editor), volume))));
}

void eject_job(std::filesystem::path volume, std::string label) {
    // Runs before the path is moved into the result on the next line.
    auto ejected = platform::desktop::platform().eject_volume(volume);
    EjectResult result{std::move(volume), std::move(label), std::nullopt};
    if (!ejected) result.error = ejected.error().message;
    shared::hand_to_ui(shared::Job([result = std::move(result)](Editor& editor, ui::MainWindowRoot& window) {
        on_ejected(editor, window, result);
    }));
}

// Handles success and failure alike up to the status texts: the ejecting mark is cleared first, so
// that a later model refresh no longer sees it. The grid changes only if the open folder lies on
// this volume, since the user may have gone to another folder meanwhile.
void on_ejected(Editor& editor, ui::MainWindowRoot& window, const EjectResult& result) {
    auto& state = ui::globals::UiGlobals::of(window).get<LibraryState>();
    if (auto* library = editor.library.get()) {
        library->ejecting_volume.reset();
        if (library->folder && within(*library->folder, result.volume)) {
            if (result.error) {
                state.set_eject_state(0);
            } else {
                library->ejected_volume = result.volume;
                state.set_eject_state(2);
                state.set_folder_present(false);
                // The grid empties: nothing of the volume is left to show.
                if (library->thumbnails()) library->generation = library->thumbnails()->set_photos({});
                // The photos go together with the slots, selection, current photo and anchor that
                // belong to them, all before rebuild_view, so that the view is built from an empty
                // list.
                library->photos.clear();
                library->thumbnail_slots.clear();
                library->selected.clear();
                library->thumbnail_bytes = 0;
                library->current.reset();
                library->anchor.reset();
                library->rebuild_view(std::nullopt);
                library->push_thumbnail_progress();
            }
            if (library->thumbnails()) library->thumbnails()->end_pause();
        }
        // find_cards stands first so that the places are read again in both cases. After a failure
        // the list may be unchanged, yet the model was last refreshed with the volume marked as
        // ejecting, so it is refreshed anyway.
        if (find_cards(*library) || result.error) refresh_model(*library);
    }
    if (result.error) {
        base::log::warn(kTarget, "Couldn't eject {}: {}", shown(result.volume), *result.error);
        end_work_status(window, ejecting_text(result.label));
        // In turn: the report of an export the eject stopped may be up, and stays to be read.
        show_notice_in_turn(ui::globals::UiGlobals::of(window).get<DialogsState>(), qs(fmt::format("Couldn't eject {}", result.label)),
                            qs(failure_text(result.label, *result.error)));
        return;
    }
    base::log::info(kTarget, "Ejected {}", shown(result.volume));
    const QString removable = qs(fmt::format("{} can be removed", result.label));
    window.set_status_text(removable);
    // Also a message that shows in whichever view is open.
    show_status(window, removable);
}

}  // namespace vantrel::editor::eject
