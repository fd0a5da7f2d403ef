/*
 * Turns the editor's present state into the rows of the settings page on show. A fresh context is
 * gathered from the editor, the registry makes rows from it and the settings, and the finished
 * list replaces the one in SettingsState. No row is remembered between calls, so whoever changes a
 * setting, the page or a fact in the context has to push again.
 */
#include "app/editor/settings/settings_page.hpp"

#include "app/editor/settings/rows_into_ui.hpp"
#include "app/library/thumbnails/cache.hpp"
#pragma push_macro("slots")
#undef slots
#include "app/library/thumbnails/thumbnails.hpp"
#include "app/library/thumbnails/pipeline.hpp"
#pragma pop_macro("slots")
#include "app/platform/desktop/desktop_platform.hpp"
#include "app/reports/dsn.hpp"
#include "app/update/updater.hpp"
#include "app/settings/row_model.hpp"
#include "core/look/presets.hpp"
#include "io/raw/raw_engines.hpp"

#include <fmt/format.h>

namespace vantrel::editor::settings_page {

namespace thumbnails = library::thumbnails;
using vantrel::settings::SettingPage;
using vantrel::settings::SettingRow;
using vantrel::settings::SettingsContext;

// Null when the pipeline, its thumbnails or the cache itself is missing, so callers test one
// pointer. Returning a shared pointer lets clear_cache go on using the cache after its borrow of
// the editor has ended.
std::shared_ptr<thumbnails::ThumbnailCache> thumbnail_cache_of(const Editor& editor) {
    if (!editor.thumbnail_pipeline || !editor.thumbnail_pipeline->thumbnails()) return nullptr;
    return editor.thumbnail_pipeline->thumbnails()->cache;
}

SettingsContext settings_context(const Editor& editor) {
    SettingsContext context;
    if (auto cache = thumbnail_cache_of(editor)) {
        // Loaded once, so the value compared with unknown_size is the same one that is stored.
        const std::uint64_t used = cache->used.load();
        // While the size is unknown the field keeps its default, so the marker value never reaches
        // a row as a byte count.
        if (used != thumbnails::unknown_size) context.thumbnail_cache_bytes = used;
    }
    for (const auto* engine : vantrel_io::raw::raw_engines::ensure_initialised()) context.raw_engines.push_back(engine->kind());
    if (editor.looks) context.user_presets = vantrel_core::look::presets::user_preset_names(editor.looks->presets);
    // False until on_settings_opened has run once, which then pushes the rows again.
    context.display_space_selectable = editor.settings_seen;
    context.can_update = platform::desktop::platform().updater().can_update_itself();
    // Only whether an endpoint exists goes into the context, not the endpoint.
    context.crash_reports_configured = reports::dsn().has_value();
    return context;
}

SettingRow hidden_warnings_row(std::size_t hidden) {
    // The qualifier is needed: inside settings_page the plain name finds this function and hides
    // the two-argument one in the outer namespace. An empty label stands for no action.
    auto row = editor::hidden_warnings_row({}, hidden > 0 ? "Reset" : "");
    row.value = hidden > 0 ? fmt::format("{} hidden", hidden) : "None";
    return row;
}

}  // namespace vantrel::editor::settings_page

namespace vantrel::editor {

void push_settings_rows(const Editor& editor, ui::globals::SettingsState& state) {
    // The page is read from the UI state, so it must be set there before the push.
    const int page = state.settings_page();
    const auto context = settings_page::settings_context(editor);
    auto rows = settings_rows(static_cast<vantrel::settings::SettingPage>(page), editor.settings, context);
    // Appended after the registry's rows, which keeps it last; its count comes from the settings'
    // own list.
    if (page == static_cast<int>(vantrel::settings::SettingPage::Edits))
        rows.push_back(settings_page::hidden_warnings_row(editor.settings.hidden_warnings.size()));
    settings_page::show_settings_rows(state, rows);
}

void push_settings_rows(const Editor& editor, ui::MainWindowRoot& window) {
    push_settings_rows(editor, ui::globals::UiGlobals::of(window).get<ui::globals::SettingsState>());
}

void push_cloud_settings(ui::globals::SettingsState& state) {
    state.set_has_cloud_folders(false);
    state.cloud_folders()->reset_rows({});
    state.set_backup_destination({});
    state.set_backup_target_name(QStringLiteral("the cloud"));
    // The %1 is filled at once, giving "Not backed up to the cloud yet".
    state.set_backup_status(QStringLiteral("Not backed up to %1 yet").arg(QStringLiteral("the cloud")));
}

}  // namespace vantrel::editor
