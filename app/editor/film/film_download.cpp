/*
 * Downloads the camera maker's colour profiles on a job thread and keeps the panels in step.
 * reload_film_luts marks the download as running and starts download_job, which hands progress and
 * outcome back to the UI thread; on_downloaded then rescans the folder and refreshes the presets.
 * film_download_state ties the steps together: while it is kDownloading, a second download and the
 * deletion of vendor data are refused. The job thread doesn't touch the editor itself.
 */
#include "app/editor/film/film_download.hpp"

#include "app/editor/frame/request_frame.hpp"
#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/luts/lut_dir.hpp"
#include "app/editor/presets/film_state.hpp"
#include "app/editor/presets/preset_actions.hpp"
#include "app/editor/presets/presets_list.hpp"
#include "app/editor/presets/preset_details.hpp"
#include "app/editor/tools/tool_panels.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/editor/threads.hpp"
#include "app/platform/desktop/folders.hpp"
#include "app/ui/globals/film_state.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "base/log.hpp"
#include "core/look/film.hpp"
#include "core/look/stage_parameters.hpp"

#include <fmt/format.h>

#include <atomic>
#include <system_error>
#include <thread>

namespace vantrel::editor::film {

namespace look = vantrel_core::look;

namespace {

using shared::with_editor;

// Without a progress value the film state is pushed with none, as is done once a download has
// ended.
void refresh_panels(Editor& editor, ui::MainWindowRoot& window, std::optional<float> progress = std::nullopt) {
    editor::push_presets(editor, window);
    push_film_state(editor, window, progress);
    sync_tool_panels(editor, window);
}

// The open photo's preset lost its film look: it falls back to the default look.
void keep_preset_resolvable(Editor& editor) {
    if (!editor.looks || !editor.edit.preset) return;
    const auto& list = editor.looks->presets;
    // An index below the list's size means that the edit's preset is still in the list, and
    // nothing changes.
    if (editor.edit.preset_index(list, list.size()) < list.size()) return;
    presets::choose_preset(editor, look_index(editor));
}

}  // namespace

void rescan(Editor& editor, const std::optional<std::filesystem::path>& folder) {
    if (!editor.looks) return;
    // The rescan looks for the open photo's maker; with no photo open the make is none.
    look::film::FilmContext context{editor.open ? editor.open->photo.facts.make : std::nullopt, editor.looks->luts, false};
    look::film::reload_in_background(context, folder);
}

void reload_film_luts(const std::shared_ptr<EditorCell>& cell, luts::DownloadOptions options,
                      std::optional<std::filesystem::path> folder) {
    std::optional<std::filesystem::path> target;
    with_editor(cell, [&](Editor& editor, ui::MainWindowRoot& window) {
        // Leaving here keeps target empty, and the check after the block then ends the call
        // without starting a job. The same happens when no folder can be found.
        if (editor.film_download_state == kDownloading) return;
        target = folder ? folder : luts::lut_dir("fujifilm");
        if (!target) return;
        // Set before the job starts, so a second click meets a running download.
        editor.film_download_state = kDownloading;
        refresh_panels(editor, window, 0.0f);
    });
    if (!target) return;
    // Copies the folder before the job below moves it out of target, so the order of the two
    // matters. A job that fails unexpectedly ends in on_downloaded like any other outcome;
    // otherwise the state would stay kDownloading and block later attempts.
    auto failed = [folder = *target](const std::string& what) {
        shared::hand_to_ui([folder, what] { on_downloaded(base::fail(fmt::format("unexpected error ({})", what)), folder); });
    };
    threads::start_job([folder = std::move(*target), options = std::move(options)]() mutable {
        download_job(std::move(folder), std::move(options));
    }, std::move(failed));
}

void download_job(std::filesystem::path folder, luts::DownloadOptions options) {
    // Runs on the job thread, so each report is handed to the UI thread. It replaces a progress
    // callback already set in the options.
    options.post_progress = [](std::uint32_t percent) { shared::hand_to_ui([percent] { show_progress(percent); }); };
    std::atomic<std::uint32_t> progress{0};
    auto outcome = luts::download_pack(folder, progress, options);
    // The shared pointer lets the closure be copied without copying the result, which is moved out
    // when the closure runs.
    shared::hand_to_ui([outcome = std::make_shared<base::Result<std::size_t>>(std::move(outcome)), folder]() mutable {
        on_downloaded(std::move(*outcome), folder);
    });
}

void show_progress(std::uint32_t percent) {
    // The editor is looked up anew when the report arrives, as it may have closed during the
    // download; then the report is dropped.
    auto cell = current_editor();
    if (!cell) return;
    with_editor(cell, [percent](Editor& editor, ui::MainWindowRoot& window) {
        editor.film_download_state = kDownloading;
        // The panels take a fraction, so 45 percent is passed as 0.45.
        refresh_panels(editor, window, static_cast<float>(percent) / 100.0f);
    });
}

void on_downloaded(base::Result<std::size_t> outcome, const std::filesystem::path& folder) {
    auto cell = current_editor();
    if (!cell) return;
    const bool ran = with_editor(cell, [&](Editor& editor, ui::MainWindowRoot& window) {
        if (!outcome) {
            base::log::warn(kTarget, "Colour profile download failed: {}", outcome.error().full());
            editor.film_download_state = kFailed;
        } else {
            editor.film_download_state = kIdle;
            // The folder is passed on directly because the setting is cleared next: from then on
            // the default folder counts, also in delete_vendor_luts.
            rescan(editor, folder);
            editor.settings.fuji_lut_dir.reset();
            editor.settings.save();
            keep_preset_resolvable(editor);
            editor.edit_changed = true;
        }
        refresh_panels(editor, window);
    });
    // Asked for after with_editor has returned, so the editor is no longer in use by this
    // function. No frame is requested if the block didn't run.
    if (ran) frame::request_frame(cell);
}

void delete_vendor_luts(Editor& editor, ui::MainWindowRoot& window) {
    if (editor.film_download_state == kDownloading) return;
    if (const auto luts = platform::desktop::luts_folder()) {
        const auto vendor = *luts / "vendor";
        // With an error_code remove_all reports failure instead of throwing. A folder that doesn't
        // exist counts as deleted, and a real failure is logged while the rescan below still runs,
        // since some files may be gone already.
        std::error_code error;
        std::filesystem::remove_all(vendor, error);
        if (!error || error == std::errc::no_such_file_or_directory) {
            base::log::info("vantrel::luts", "Deleted {}", vendor.string());
        } else {
            base::log::warn("vantrel::editor::settings", "Could not delete the vendor data: {}", error.message());
        }
    }
    // A folder set by the user goes before the default one, so profiles kept there are still found
    // after the deletion.
    rescan(editor, editor.settings.fuji_lut_dir ? editor.settings.fuji_lut_dir : luts::lut_dir("fujifilm"));
    // Also clears an earlier kFailed, so the old failure doesn't outlast the data it was about.
    editor.film_download_state = kIdle;
    editor.edit_changed = true;
    refresh_panels(editor, window);
}

// The banner's "Download" and the prompt's yes share one start.
void install_download(const callbacks::Wiring& w) {
    auto& state = w.globals.get<ui::globals::FilmState>();
    // Both callbacks pass neither options nor a folder, so they load into the default folder. The
    // weak pointer keeps a callback from holding the editor alive, and a late call after its end
    // does nothing.
    for (auto* callback : {&state.download_profiles_callback, &state.reload_luts_callback})
        callback->install([weak = std::weak_ptr<EditorCell>(w.cell)] {
            if (auto cell = weak.lock()) reload_film_luts(cell);
        });
    w.globals.get<ui::globals::SettingsState>().download_luts_callback.install([weak = std::weak_ptr<EditorCell>(w.cell)] {
        if (auto cell = weak.lock()) reload_film_luts(cell);
    });
}

void install_delete_vendor_luts(const callbacks::Wiring& w) {
    auto handler = shared::callback_handler<decltype(&delete_vendor_luts)>(w.cell, &delete_vendor_luts);
    w.globals.get<ui::globals::SettingsState>().delete_vendor_luts_callback.install(
        [handler = std::move(handler), weak = std::weak_ptr<EditorCell>(w.cell)] {
            // The deletion runs to its end first, so the requested frame is drawn from the state
            // it leaves behind.
            handler();
            if (auto cell = weak.lock()) frame::request_frame(cell);
        });
}

}  // namespace vantrel::editor::film
