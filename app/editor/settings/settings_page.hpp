#pragma once
// The settings window's pages as the editor fills them: the facts the registry's rows read, the
// rows of the page shown, and the cloud-backup section.
#include "app/editor/editor.hpp"
#include "app/settings/registry.hpp"
#include "app/settings/row_model.hpp"
#include "app/ui/globals/settings_state.hpp"

namespace vantrel::library::thumbnails {
class ThumbnailCache;
}

namespace vantrel::editor::settings_page {

// Built afresh each time from the editor: the cache's size, the RAW engines, the user presets,
// whether the settings window was seen, the updater and the crash-report endpoint. The Linux
// desktop offers no cloud services, so the cloud rows stay hidden.
vantrel::settings::SettingsContext settings_context(const Editor& editor);

// The thumbnail disk cache, once the thumbnail pipeline runs with one.
std::shared_ptr<library::thumbnails::ThumbnailCache> thumbnail_cache_of(const Editor& editor);

// The Edits page's last row: "{n} hidden" with "Reset", or "None" without an action.
vantrel::settings::SettingRow hidden_warnings_row(std::size_t hidden);

}  // namespace vantrel::editor::settings_page

namespace vantrel::editor {

// The rows of the page in SettingsState.settings_page, rebuilt whole.
void push_settings_rows(const Editor& editor, ui::globals::SettingsState& state);
void push_settings_rows(const Editor& editor, ui::MainWindowRoot& window);
// The cloud-backup section without a backup.
void push_cloud_settings(ui::globals::SettingsState& state);

}  // namespace vantrel::editor
