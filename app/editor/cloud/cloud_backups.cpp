#include "app/editor/cloud/cloud_backups.hpp"

#include "app/editor/edits/commit.hpp"
#include "app/ui/globals/settings_state.hpp"

#include <thread>

namespace vantrel::editor::cloud_backups {

namespace {
bool due_after_20_hours_now(const BackupTime& last) { return cloud_backup_due_after_20_hours(last); }
}  // namespace

void schedule_backups(Editor& editor) {
    if (!editor.settings.cloud_backup_edits || !editor.store) {
        if (editor.cloud_backup_timer) editor.cloud_backup_timer->stop();
        return;
    }
    if (editor.cloud_backup_timer)
        editor.cloud_backup_timer->restart();
    else
        editor.cloud_backup_timer = ui_timers().start(kPeriod, true, [] { on_backup_timer(&cloud_backup_always_due); });
    ui_timers().once(kFirstRun, [] { on_backup_timer(&due_after_20_hours_now); });
}

bool on_backup_timer(DueTest due) {
    auto cell = current_editor();
    if (!cell) return false;
    auto editor = cell->borrow();
    if (std::this_thread::get_id() != editor->ui_thread || !editor->window) return false;
    if (!editor->settings.cloud_backup_edits) return false;
    // No cloud folder exists here to write to; the answer has no use yet.
    (void)due(std::nullopt);
    return true;
}

void install_save_open_edit(const callbacks::Wiring& w) {
    w.globals.get<ui::globals::SettingsState>().save_open_edit_callback.install([weak = std::weak_ptr<EditorCell>(w.cell)] {
        auto cell = weak.lock();
        if (!cell) return;
        auto editor = cell->borrow_mut();
        if (std::this_thread::get_id() != editor->ui_thread || !editor->window) return;
        save_open_edit(*editor);
    });
}

}  // namespace vantrel::editor::cloud_backups
