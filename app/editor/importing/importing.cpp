/*
 * Runs an import from the dialog to its final message. start collects the job from the dialog and
 * settings, marks the import as running and hands the copy to a thread of its own; that thread
 * reaches the window and editor through jobs passed to hand_to_ui. Progress and the end arrive
 * that way, and finish undoes the running marks whether the copy succeeded, was stopped, couldn't
 * list the card or broke off. The stop flag is the one thing both sides share while files are
 * copied.
 */
#include "app/editor/importing/importing.hpp"

#include "app/editor/eject/eject.hpp"
#include "app/editor/navigation/navigation.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/editor/threads.hpp"
#include "app/library/locations/sidebar_rows.hpp"
#include "app/library/model/library.hpp"
#include "app/platform/desktop/desktop_platform.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "base/log.hpp"
#include "base/unicode.hpp"

#include <fmt/format.h>

namespace vantrel::editor::importing {
namespace {

using ui::globals::DialogsState;
using ui::globals::LibraryState;

QString qs(const std::string& text) { return QString::fromStdString(text); }

std::optional<std::filesystem::path> destination_of(const settings::Settings& settings) {
    // A folder the user chose wins over the pictures folder; with neither there is no destination,
    // and the callers handle that.
    if (settings.import_options.folder) return settings.import_options.folder;
    return platform::desktop::platform().pictures_dir();
}

}  // namespace

void push_import_destination(const Editor& editor, ui::MainWindowRoot& window) {
    auto& dialogs = ui::globals::UiGlobals::of(window).get<DialogsState>();
    const auto folder = destination_of(editor.settings);
    if (!folder) {
        dialogs.set_import_destination_path({});
        dialogs.set_import_destination_name({});
        return;
    }
    dialogs.set_import_destination_path(qs(platform::desktop::platform().path_display(*folder)));
    const auto name = destination_name(*folder);
    // A root such as / has no last component, so the full path is shown in place of an empty name.
    dialogs.set_import_destination_name(qs(base::lossy_utf8(name.empty() ? folder->native() : name.native())));
}

void start(Editor& editor, ui::MainWindowRoot& window) {
    if (!editor.library || !editor.library->card) return;
    auto& library = *editor.library;
    auto& dialogs = ui::globals::UiGlobals::of(window).get<DialogsState>();
    ImportJob job;
    job.card = library.card->first;
    const auto destination = destination_of(editor.settings);
    if (!destination) {
        // Leaves before any setting or running mark has changed, so the dialog stays open for
        // choosing a folder.
        show_notice(window, QStringLiteral("Nowhere to import to"), QStringLiteral("Choose a folder for the photos."));
        return;
    }
    job.destination = *destination;
    // Any other scope leaves job.photos empty, which run takes as the whole card. The selection is
    // read now, so changing it later doesn't alter a running import.
    if (dialogs.import_scope() == 1) job.photos = library.selected_paths();
    editor.settings.import_options.by_date = dialogs.import_by_date();
    editor.settings.import_options.videos = dialogs.import_videos();
    // Written on a thread of its own: a busy disk can take a second to flush the file, and
    // neither the window nor the copy waits for it.
    threads::start_job(editor.settings.save_later());
    job.by_date = editor.settings.import_options.by_date;
    job.videos = editor.settings.import_options.videos;
    // Shares the flag and doesn't copy its value: the job is moved to the thread below, and stop
    // still reaches it through this pointer.
    editor.import_job = job.stop;
    editor.import_source = job.card;
    library.import_running = true;
    dialogs.set_import_open(false);
    auto& state = ui::globals::UiGlobals::of(window).get<LibraryState>();
    state.set_import_progress_text({});
    state.set_import_progress(0);
    state.set_importing(true);
    window.set_status_text(QStringLiteral("Importing…"));
    base::log::info(kTarget, "Importing {} to {}", base::lossy_utf8(job.card.native()), base::lossy_utf8(job.destination.native()));
    // A copier that ends abnormally still ends the import where the user sees it.
    auto failed = [destination = job.destination](const std::string& what) {
        // Marked as stopped so that finish opens no folder, and given one failure so that a notice
        // appears. The counts stay 0, since what run had gathered is lost with the exception.
        Imported ended;
        ended.stopped = true;
        ended.failures.push_back(fmt::format("The import ended early: unexpected error ({})", what));
        auto outcome = std::make_shared<ImportOutcome>(ImportOutcome{destination, std::move(ended), {}});
        shared::hand_to_ui(shared::Job([outcome](Editor& editor, ui::MainWindowRoot& window) { finish(editor, window, *outcome); }));
    };
    threads::start_job([job = std::move(job)] {
        // Called on the copying thread, so it passes two numbers on and leaves the window to the
        // UI job.
        auto outcome = run(job, [](std::size_t i, std::size_t n) {
            shared::hand_to_ui(shared::Job([i, n](Editor&, ui::MainWindowRoot& window) { show_progress(window, i, n); }));
        });
        // The outcome can hold thousands of paths; behind a shared pointer, copying the job copies
        // the pointer and not the lists.
        shared::hand_to_ui(shared::Job([outcome = std::make_shared<ImportOutcome>(std::move(outcome))](
                                           Editor& editor, ui::MainWindowRoot& window) { finish(editor, window, *outcome); }));
    }, std::move(failed));
}

void choose_folder(const std::shared_ptr<EditorCell>& cell) {
    platform::desktop::platform().pick_import_folder([weak = std::weak_ptr<EditorCell>(cell)](std::filesystem::path chosen) {
        // An empty path means no folder was chosen, and the earlier one stays.
        if (chosen.empty()) return;
        shared::hand_to_ui(shared::Job([chosen = std::move(chosen)](Editor& editor, ui::MainWindowRoot& window) {
            // Saved with the settings when the import starts.
            editor.settings.import_options.folder = chosen;
            push_import_destination(editor, window);
        }));
    });
}

void stop(Editor& editor) {
    // Just raises the flag. run sees it before its next file, and the running marks stay until
    // finish clears them.
    if (editor.import_job) (*editor.import_job)->store(true);
}

void show_progress(ui::MainWindowRoot& window, std::size_t position, std::size_t count) {
    const auto text = qs(progress_text(position, count));
    auto& state = ui::globals::UiGlobals::of(window).get<LibraryState>();
    state.set_import_progress_text(text);
    // The share of files already dealt with: position 30 of 120 gives 0.25 while the text says "31
    // of 120". The bar starts at 0 and doesn't reach 1 while files are copied. A count of 0 would
    // divide by zero.
    state.set_import_progress(count == 0 ? 0.0 : static_cast<double>(position) / static_cast<double>(count));
    window.set_status_text(QStringLiteral("Importing %1…").arg(text));
}

void finish(Editor& editor, ui::MainWindowRoot& window, const ImportOutcome& outcome) {
    editor.import_job.reset();
    editor.import_source.reset();
    // The library may be gone by the time the copy ends.
    if (editor.library) editor.library->import_running = false;
    ui::globals::UiGlobals::of(window).get<LibraryState>().set_importing(false);
    if (!outcome.result) {
        window.set_status_text({});
        show_notice(window, QStringLiteral("Couldn't read the memory card"), qs(outcome.result.error().message() + "."));
    } else {
        const Imported& imported = *outcome.result;
        const auto message = finish_message(imported, outcome.destination, outcome.elapsed);
        base::log::info(kTarget, "{}", message);
        window.set_status_text(qs(message));
        show_status(window, qs(message));
        if (const auto notice = unimported_notice(imported)) show_notice(window, qs(notice->first), qs(notice->second));
        // A stopped import leaves the view where it is, and so does one that ends while the editor
        // is showing, so the user isn't taken away from an open photo.
        if (!imported.stopped && !window.editor_showing()) {
            // The folder opens once this job has let go of the editor.
            if (const auto& folder = imported.shown_folder) {
                // Folder and list are captured by value because the outcome may be gone when the
                // timer fires.
                ui_timers().once(Millis{0}, [folder = *folder, below = imported.opened_folders] {
                    auto cell = current_editor();
                    if (!cell) return;
                    navigation::open_folder_plain(cell, folder);
                    // The day folders beside and under it show opened in the sidebar, each with its
                    // count.
                    auto editor = cell->borrow_mut();
                    // Borrowed after open_folder_plain, which works on the cell itself. With no
                    // folders to expand, the sidebar needs no refresh.
                    if (!editor->library || below.empty()) return;
                    for (const auto& shown : below) editor->library->places.expanded_paths.insert(shown);
                    library::locations::refresh_locations(*editor->library);
                });
            }
        }
    }
    // Reached on success and failure alike, once import_job and import_source have been reset and
    // the copy no longer counts as running.
    eject::follow_users(editor, window);
    eject::start_waiting_eject(editor, window);
}

}  // namespace vantrel::editor::importing
