/*
 * Runs the settings page's catalog section: its status lines, and the backup, restore and import
 * started from there. A callback opens a file dialog, the chosen path goes to a function that
 * saves the open edit and sends a job to the store thread, and the job hands its result back to
 * the UI thread, where a handler reports it and refreshes the lines. Busy flags in the settings
 * state are set before a job is sent and cleared by its handler. The catalog slot is touched only
 * inside jobs, the editor and window only on the UI side.
 */
#include "app/editor/catalog_page/catalog_page.hpp"

#include "app/editor/catalog_page/catalog_texts.hpp"
#include "app/editor/edits/catalog_reports.hpp"
#include "app/editor/edits/commit.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/platform/desktop/desktop_platform.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "base/log.hpp"
#include "store/catalog/backups.hpp"

#include <sys/stat.h>

#include <chrono>
#include <thread>

namespace vantrel::editor::catalog_page {
namespace {

using ui::globals::SettingsState;
using vantrel_store::StoreRequest;

SettingsState& state_of(ui::MainWindowRoot& window) { return ui::globals::UiGlobals::of(window).get<SettingsState>(); }

// The length is passed along because a string view need not end in a null character.
QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

// The default for `saving` serves the two cases without a catalog; a successful count passes its
// own text.
void show_lines(ui::MainWindowRoot& window, bool open, std::string_view summary, std::string_view last_backup,
                std::string_view saving = kSavesAutomatically) {
    auto& state = state_of(window);
    state.set_catalog_open(open);
    state.set_catalog_summary(text(summary));
    state.set_catalog_last_backup(text(last_backup));
    state.set_catalog_saving(text(saving));
}

// A job for the store thread; false when the thread no longer takes requests (the job is
// dropped without an outcome).
template <class Work>
bool send(const Editor& editor, Work work) {
    // `work` runs on the store thread with that thread's slot. It must not use the editor or the
    // window directly; anything for them goes through `hand_to_ui`.
    return editor.store->send(StoreRequest{StoreRequest::Run{std::move(work)}});
}

// The photos on screen and the open photo show what the catalog holds now.

void on_backed_up(Editor& editor, ui::MainWindowRoot& window, const base::Result<BackedUp>& outcome) {
    state_of(window).set_catalog_backup_busy(false);
    if (!outcome)
        show_notice(window, QStringLiteral("Couldn't back up the edits"), QString::fromStdString(outcome.error().full()));
    else
        show_status(window, QString::fromStdString(backed_up_text(outcome->path, outcome->waiting)));
    // The lines are refreshed after a failure too, so they show the catalog as it is now.
    refresh(editor, window);
}

void on_restored(Editor& editor, ui::MainWindowRoot& window, const base::Result<void>& outcome, bool dropped) {
    state_of(window).set_catalog_backup_busy(false);
    if (!outcome) {
        // The open edit goes back to the catalog with the next commit.
        if (dropped) editor.saved_edit = vantrel_core::edit::Edit{};
        show_notice(window, QStringLiteral("Couldn't restore the edits"), QString::fromStdString(outcome.error().full()));
    } else {
        show_status(window, QStringLiteral("Edits restored from the backup"));
        // The restored catalog may hold other edits than those on screen, so they are loaded
        // afresh.
        edits::show_stored_edits(editor);
    }
    refresh(editor, window);
}

void on_imported(Editor& editor, ui::MainWindowRoot& window,
                 const base::Result<vantrel_store::catalog::ImportOutcome>& outcome) {
    state_of(window).set_import_edits_busy(false);
    if (!outcome) {
        show_notice(window, QStringLiteral("Couldn't import the edits"), QString::fromStdString(outcome.error().full()));
        refresh(editor, window);
        return;
    }
    // Tested apart from the count below, since one import can do both: with 5 photos changed and
    // some edits refused, the notice and the status both appear.
    if (!outcome->refused.empty()) {
        const auto [title, detail] = refused_texts(outcome->refused);
        show_notice(window, QString::fromStdString(title), QString::fromStdString(detail));
    }
    if (outcome->changed > 0) {
        show_status(window, QString::fromStdString(imported_text(outcome->changed)));
        edits::show_stored_edits(editor);
    } else if (outcome->refused.empty()) {
        // Reached only when nothing changed and nothing was refused; after a refusal the notice
        // has already said what happened.
        show_status(window, QStringLiteral("Nothing new to import: the catalog already has these edits"));
    }
    refresh(editor, window);
}

}  // namespace

void refresh(Editor& editor, ui::MainWindowRoot& window) {
    // No store at all reads as edits not being saved; a store whose slot is empty is told apart in
    // `on_counted`.
    if (!editor.store) {
        show_lines(window, false, kNotSaved, "");
        return;
    }
    // Returns at once: the count is taken on the store thread and the lines change when the result
    // is back. `status` is captured by value, as the slot stays with its thread.
    send(editor, [](Slot& slot) {
        shared::hand_to_ui([status = count(slot)](Editor&, ui::MainWindowRoot& window) { on_counted(window, status); });
    });
}

// For callers that hold the cell and not a borrowed editor.
void refresh(const std::shared_ptr<EditorCell>& cell) {
    shared::with_editor(cell, [](Editor& editor, ui::MainWindowRoot& window) { refresh(editor, window); });
}

void on_counted(ui::MainWindowRoot& window, const std::optional<Counted>& counted) {
    if (!counted) {
        show_lines(window, false, kCouldNotOpen, "");
        return;
    }
    show_lines(window, true, summary_text(counted->status, counted->waiting),
               last_backup_text(counted->status.newest_backup, std::chrono::system_clock::now()),
               saving_text(counted->waiting));
}

void pick_backup_dialog(const std::shared_ptr<EditorCell>& cell, const platform::Platform& platform) {
    // The dialog's answer may come after the editor is gone, so the callback holds the cell weakly
    // and does nothing then. An empty path starts no backup.
    platform.save_catalog_copy(backup_file_name(vantrel_store::date_stamp()),
                               [weak = std::weak_ptr<EditorCell>(cell)](std::filesystem::path chosen) {
                                   if (auto cell = weak.lock(); cell && !chosen.empty()) back_up_to(cell, std::move(chosen));
                               });
}

void back_up_to(const std::shared_ptr<EditorCell>& cell, std::filesystem::path destination) {
    shared::with_editor(cell, [&](Editor& editor, ui::MainWindowRoot& window) {
        // Comes before the job is sent, so that the latest changes to the open photo are handed on
        // ahead of the backup.
        save_open_edit(editor);
        if (!editor.store) return;
        state_of(window).set_catalog_backup_busy(true);
        send(editor, [destination = std::move(destination)](Slot& slot) {
            shared::hand_to_ui([outcome = back_up(slot, destination)](Editor& editor, ui::MainWindowRoot& window) {
                on_backed_up(editor, window, outcome);
            });
        });
    });
}

void pick_backup(const std::shared_ptr<EditorCell>& cell, const platform::Platform& platform) {
    platform.pick_catalog("Restore edits from a backup", std::nullopt,
                          [weak = std::weak_ptr<EditorCell>(cell)](std::filesystem::path chosen) {
                              if (auto cell = weak.lock(); cell && !chosen.empty()) restore_from(cell, std::move(chosen));
                          });
}

void restore_from(const std::shared_ptr<EditorCell>& cell, std::filesystem::path backup, RestoreStep step) {
    shared::with_editor(cell, [&](Editor& editor, ui::MainWindowRoot& window) {
        save_open_edit(editor);
        // Without its stored copy the open edit can't be written over the restored one when the
        // photo is opened again.
        const bool dropped = editor.saved_edit.has_value();
        // `dropped` is taken before this reset and travels with the job: after a failed restore it
        // tells `on_restored` whether there was a stored copy to make up for.
        editor.saved_edit.reset();
        save_open_edit(editor);
        if (!editor.store) return;
        state_of(window).set_catalog_backup_busy(true);
        send(editor, [backup = std::move(backup), dropped, step](Slot& slot) {
            // With a null `step`, the default argument of `restore` supplies the real one.
            auto outcome = step ? restore(slot, backup, step) : restore(slot, backup);
            shared::hand_to_ui([outcome = std::move(outcome), dropped](Editor& editor, ui::MainWindowRoot& window) {
                on_restored(editor, window, outcome, dropped);
            });
        });
    });
}

void pick_import(const std::shared_ptr<EditorCell>& cell, const platform::Platform& platform, bool from_folder) {
    std::weak_ptr<EditorCell> weak = cell;
    if (from_folder) {
        platform.pick_photo_folder([weak](std::filesystem::path folder) {
            // Only the folder is chosen, so the name of its edits file is added here, and `true`
            // asks for a check that the file exists.
            if (auto cell = weak.lock(); cell && !folder.empty())
                import_edits_from_folder(cell, folder / kFolderEditsFile, true);
        });
        return;
    }
    platform.pick_catalog("Import edits", std::nullopt, [weak](std::filesystem::path file) {
        if (auto cell = weak.lock(); cell && !file.empty()) import_edits_from_folder(cell, std::move(file), false);
    });
}

void import_edits_from_folder(const std::shared_ptr<EditorCell>& cell, std::filesystem::path file, bool must_exist) {
    // Any failure to read the file's information counts as no file.
    struct stat information {};
    // The check stops a folder without an edits file before the open edit is saved or a job is
    // sent. A file picked in the dialog skips it, and its errors come back from the import itself.
    if (must_exist && ::stat(file.c_str(), &information) != 0) {
        shared::with_editor(cell, [](Editor&, ui::MainWindowRoot& window) {
            show_notice(window, QStringLiteral("No edits in that folder"),
                        QStringLiteral("The folder has no VANTReL edits file (.vantrel)."));
        });
        return;
    }
    shared::with_editor(cell, [&](Editor& editor, ui::MainWindowRoot& window) {
        save_open_edit(editor);
        if (!editor.store) return;
        state_of(window).set_import_edits_busy(true);
        send(editor, [file = std::move(file)](Slot& slot) {
            shared::hand_to_ui([outcome = import(slot, file)](Editor& editor, ui::MainWindowRoot& window) {
                on_imported(editor, window, outcome);
            });
        });
    });
}

void install_back_up(const callbacks::Wiring& w) {
    // The handler only opens the dialog and doesn't borrow the editor; that happens in
    // `back_up_to`, once a path is chosen. It holds the cell weakly, so the callback doesn't keep
    // the editor alive.
    w.globals.get<SettingsState>().save_catalog_copy_callback.install([weak = std::weak_ptr<EditorCell>(w.cell)] {
        if (auto cell = weak.lock()) pick_backup_dialog(cell, platform::desktop::platform());
    });
}

void install_restore(const callbacks::Wiring& w) {
    w.globals.get<SettingsState>().restore_backup_callback.install([weak = std::weak_ptr<EditorCell>(w.cell)] {
        if (auto cell = weak.lock()) pick_backup(cell, platform::desktop::platform());
    });
}

void install_restore_cloud(const callbacks::Wiring& w) {
    w.globals.get<SettingsState>().restore_cloud_backup_callback.install([weak = std::weak_ptr<EditorCell>(w.cell)] {
        auto cell = weak.lock();
        if (!cell) return;
        // Only a press from the page itself, never one raised inside a running handler.
        if (cell->borrow_state() < 0) return;
        pick_backup(cell, platform::desktop::platform());
    });
}

void install_import(const callbacks::Wiring& w) {
    w.globals.get<SettingsState>().import_edits_callback.install([weak = std::weak_ptr<EditorCell>(w.cell)](quint8 source) {
        // Source 0 asks for a file, any other number for a folder.
        if (auto cell = weak.lock()) pick_import(cell, platform::desktop::platform(), source != 0);
    });
}

}  // namespace vantrel::editor::catalog_page
