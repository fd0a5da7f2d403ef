/*
 * Handles what the settings window reports back: switches, choices, row actions, its opening and
 * the crash-report answer. Most installers store a callback holding a weak pointer to the editor
 * cell, lock it when called and forward to a handler or to apply_setting. Handlers change the
 * editor through with_editor and then push the rows again, because the shown list is a copy that
 * doesn't follow the settings. Clearing the cache is the one path that leaves the UI thread, and
 * it comes back through hand_to_ui.
 */
#include "app/editor/settings/settings_actions.hpp"

#include "app/editor/catalog_page/catalog_page.hpp"
#include "app/editor/frame/request_frame.hpp"
#include "app/editor/presets/preset_actions.hpp"
#include "app/editor/presets/presets_list.hpp"
#include "app/editor/settings/apply_setting.hpp"
#include "app/editor/settings/settings_page.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/editor/threads.hpp"
#include "app/library/thumbnails/cache.hpp"
#pragma push_macro("slots")
#undef slots
#include "app/library/thumbnails/thumbnails.hpp"
#include "app/library/thumbnails/pipeline.hpp"
#pragma pop_macro("slots")
#include "app/platform/desktop/desktop_platform.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "core/os/config_dir.hpp"

#include <thread>

namespace vantrel::editor::settings_page {

using ui::globals::SettingsState;

namespace {

using shared::with_editor;

constexpr std::string_view kHiddenWarnings = "edits.hidden_warnings";

// Runs in three stages: pick up the cache on the UI thread, clear it in a job, then refresh the
// rows back on the UI thread. The job captures its own shared pointer, so the cache outlives a
// pipeline that is dropped meanwhile.
void clear_cache(const std::shared_ptr<EditorCell>& cell) {
    std::shared_ptr<library::thumbnails::ThumbnailCache> cache;
    {
        // The inner scope ends this borrow before the job starts; only the cache pointer leaves
        // it.
        auto editor = cell->borrow();
        if (std::this_thread::get_id() != editor->ui_thread) return;
        cache = thumbnail_cache_of(*editor);
    }
    if (!cache) return;
    threads::start_job([cache] {
        library::thumbnails::thumbnail_cache::clear(*cache);
        // The closure asks for the current editor when it runs instead of capturing the cell, so
        // the job doesn't keep the editor alive. Once the event loop has ended, hand_to_ui drops
        // it with a warning.
        shared::hand_to_ui([] {
            if (auto cell = current_editor()) on_cache_cleared(cell);
        });
    });
}

}  // namespace

void on_cache_cleared(const std::shared_ptr<EditorCell>& cell) {
    {
        // Checked in a scope of its own, so that the read borrow is released before with_editor
        // asks for a mutable editor.
        auto editor = cell->borrow();
        if (std::this_thread::get_id() != editor->ui_thread || !editor->window) return;
    }
    with_editor(cell, [](Editor& editor, ui::MainWindowRoot& window) { push_settings_rows(editor, window); });
}

void on_row_action(const std::shared_ptr<EditorCell>& cell, std::string_view key) {
    // Handled ahead of the registry lookup: push_settings_rows appends this row itself, it doesn't
    // come from settings_rows.
    if (key == kHiddenWarnings) {
        with_editor(cell, [](Editor& editor, ui::MainWindowRoot& window) {
            editor.settings.hidden_warnings.clear();
            editor.settings.save();
            // Pushed after the clear, so a row reading "3 hidden" turns into "None" and loses its
            // Reset.
            push_settings_rows(editor, window);
        });
        return;
    }
    const auto* entry = vantrel::settings::find_entry(key);
    // A key that isn't in the registry, an entry without an action and an action of another kind
    // all end here with no effect.
    if (entry && entry->action && entry->action->kind == vantrel::settings::SettingActionKind::ClearThumbnailCache)
        clear_cache(cell);
}

// The rows can be pushed twice in one opening, because settings_context reads settings_seen and
// the flag only turns true halfway through.
void on_settings_opened(const std::shared_ptr<EditorCell>& cell) {
    const bool ran = with_editor(cell, [](Editor& editor, ui::MainWindowRoot& window) {
        auto& state = ui::globals::UiGlobals::of(window).get<SettingsState>();
        push_settings_rows(editor, state);
        push_cloud_settings(state);
        catalog_page::refresh(editor, window);
        presets::reload(editor);
        editor::push_presets(editor, window);
        // The exchange yields the old value. On the first opening it is false, so the rows pushed
        // above were built with the display space not selectable; on later openings they already
        // had it selectable.
        const bool seen_before = std::exchange(editor.settings_seen, true);
        if (editor.settings.display_space_offer_pending) {
            // Not saved here: the next save of the settings carries it.
            editor.settings.display_space = vantrel::settings::OutputSpace::DisplayP3;
            show_display_space(editor, window);
            // Covers both changes at once, the new display space and the flag set above, which is
            // why the first-opening push below is only the else branch.
            push_settings_rows(editor, state);
        } else if (!seen_before) {
            push_settings_rows(editor, state);
        }
    });
    // Requested after with_editor has returned, and only if the lambda ran.
    if (ran) frame::request_frame(cell);
}

// Records that the question was asked separately from the answer, so a refusal counts too: setup()
// raises the question only while crash_reports_asked is false.
void on_crash_reports_answer(const std::shared_ptr<EditorCell>& cell, bool send) {
    const bool ran = with_editor(cell, [](Editor& editor, ui::MainWindowRoot& window) {
        ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>().set_crash_reports_question(false);
        editor.settings.crash_reports_asked = true;
        editor.settings.save();
    });
    if (ran) frame::request_frame(cell);
    // Stays outside the lambda because apply_setting takes the cell itself. The answer is applied
    // under the setting's key, like a switch on the settings page.
    apply_setting(cell, "about.crash_reports", send);
}

void open_logs_folder() {
    // Without a config directory nothing is opened.
    if (auto config = vantrel_core::os::config_dir()) platform::desktop::platform().open_path(*config / "logs");
}

void install_set_switch(const callbacks::Wiring& w) {
    // A strong pointer here would tie the editor's lifetime to the callback stored in the UI
    // globals. When the cell is gone, the call does nothing.
    w.globals.get<SettingsState>().set_switch_callback.install([weak = std::weak_ptr<EditorCell>(w.cell)](const QString& key, bool on) {
        if (auto cell = weak.lock()) apply_setting(cell, key.toStdString(), on);
    });
}

void install_set_choice(const callbacks::Wiring& w) {
    w.globals.get<SettingsState>().set_choice_callback.install([weak = std::weak_ptr<EditorCell>(w.cell)](const QString& key, int index) {
        if (auto cell = weak.lock()) apply_setting(cell, key.toStdString(), std::int32_t{index});
    });
}

void install_row_action(const callbacks::Wiring& w) {
    w.globals.get<SettingsState>().row_action_callback.install([weak = std::weak_ptr<EditorCell>(w.cell)](const QString& key) {
        // The handler gets a view into a temporary string that lives until the call returns, so
        // on_row_action must not keep the key.
        if (auto cell = weak.lock()) on_row_action(cell, key.toStdString());
    });
}

void install_refresh_rows(const callbacks::Wiring& w) {
    shared::install(w.globals.get<SettingsState>().refresh_settings_rows_callback, w.cell,
                    [](Editor& editor, ui::MainWindowRoot& window) { push_settings_rows(editor, window); });
}

void install_settings_opened(const callbacks::Wiring& w) {
    w.globals.get<SettingsState>().settings_opened_callback.install([weak = std::weak_ptr<EditorCell>(w.cell)] {
        if (auto cell = weak.lock()) on_settings_opened(cell);
    });
}

void install_crash_reports_answer(const callbacks::Wiring& w) {
    w.globals.get<ui::globals::DialogsState>().crash_reports_choice_callback.install(
        [weak = std::weak_ptr<EditorCell>(w.cell)](quint8 send) {
            // The choice arrives as a byte: 0 means don't send, any other value means send.
            if (auto cell = weak.lock()) on_crash_reports_answer(cell, send != 0);
        });
}

void install_open_logs_folder(const callbacks::Wiring& w) {
    w.globals.get<SettingsState>().open_logs_folder_callback.install([] { open_logs_folder(); });
}

}  // namespace vantrel::editor::settings_page
