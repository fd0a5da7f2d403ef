/*
 * Takes a setting's key and new value through to the stored record and to whatever has to change
 * on screen. apply_setting() does the storing, the follow-up, the saving and the refresh of the
 * rows under one borrow of the cell; the frame request and the photo's reopening are handed the
 * cell itself and so wait until that borrow has ended. run_effect() picks the follow-up, and its
 * helpers read the value from editor.settings instead of being given it, so it must be stored
 * before they run.
 */
#include "app/editor/settings/apply_setting.hpp"

#include "app/editor/cloud/cloud_backups.hpp"
#include "app/editor/frame/request_frame.hpp"
#include "app/editor/load/open_photo.hpp"
#include "app/editor/presets/preset_actions.hpp"
#include "app/editor/presets/presets_list.hpp"
#include "app/editor/settings/cloud_kinds.hpp"
#include "app/editor/settings/settings_page.hpp"
#include "app/editor/updates/updates.hpp"
#include "app/library/locations/sidebar_rows.hpp"
#include "app/library/model/library.hpp"
#include "app/library/thumbnails/cache.hpp"
#pragma push_macro("slots")
#undef slots
#include "app/library/thumbnails/thumbnails.hpp"
#include "app/library/thumbnails/pipeline.hpp"
#pragma pop_macro("slots")
#include "app/reports/consent.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/platform_state.hpp"
#include "base/log.hpp"
#include "core/look/stage_parameters.hpp"

#include <algorithm>
#include <thread>

namespace vantrel::editor::settings_page {

using vantrel::settings::SettingEffect;
using vantrel::settings::OutputSpace;

namespace {

// Card collections: the sidebar shows cards as one collection or as folders, and an open card
// folder is read again so that its photos are regrouped.
void show_cards_as_collections(Editor& editor, ui::MainWindowRoot& window) {
    const bool on = editor.settings.cards_as_collections;
    ui::globals::UiGlobals::of(window).get<ui::globals::LibraryState>().set_cards_as_collections(on);
    // The window's flag is set even without a library. The rest is skipped when the library
    // already has this value, which spares it a needless refresh.
    if (!editor.library || editor.library->places.cards_as_collections == on) return;
    auto& library = *editor.library;
    // Set before the refresh, which is given only the library and can't see the editor's settings.
    library.places.cards_as_collections = on;
    library::locations::refresh_locations(library);
    if (!library.folder) return;
    const bool card_folder = std::any_of(library.places.places.begin(), library.places.places.end(), [&](const auto& place) {
        return place.kind == library::kind_card && library::same_path(place.path, *library.folder);
    });
    if (card_folder) library.reload_folder(*library.folder, library.current_path());
}

void show_cloud_places(Editor& editor) {
    // The kinds are compared, not the hidden list: naming an already hidden kind twice changes
    // nothing and refreshes nothing.
    if (!cloud::update_visible_kinds(editor.cloud_kinds, editor.settings.cloud_hidden)) return;
    if (editor.library) library::locations::refresh_locations(*editor.library);
}

void set_cache_limit(Editor& editor) {
    if (auto cache = thumbnail_cache_of(editor)) library::thumbnails::thumbnail_cache::set_limit(*cache, editor.settings.thumbnail_cache_mb);
}

}  // namespace

void show_display_space(Editor& editor, ui::MainWindowRoot& window) {
    // Cleared before apply_setting() saves, so the settled offer goes into the same write as the
    // new display space.
    editor.settings.display_space_offer_pending = false;
    ui::globals::PlatformState::set_flag(window, editor.settings.display_space == OutputSpace::DisplayP3);
    editor.view_changed = true;
}

void run_effect(Editor& editor, ui::MainWindowRoot& window, SettingEffect effect) {
    switch (effect) {
    case SettingEffect::None:
    // Nothing to do for ReloadPhoto at this point: reopening takes the cell, which the caller
    // still has borrowed.
    case SettingEffect::ReloadPhoto: break;
    case SettingEffect::DisplaySpace: show_display_space(editor, window); break;
    case SettingEffect::Histogram:
        ui::globals::UiGlobals::of(window).get<ui::globals::EditorState>().set_show_histogram(editor.settings.show_histogram);
        editor.histogram_changed = true;
        break;
    case SettingEffect::CardsAsCollections: show_cards_as_collections(editor, window); break;
    case SettingEffect::EditsInFolders:
        if (editor.store) vantrel_store::set_keep_edits_in_folders(*editor.store, editor.settings.keep_edits_in_folders);
        break;
    case SettingEffect::UpdateChecks: updates::schedule_checks(editor); break;
    case SettingEffect::CloudBackup: cloud_backups::schedule_backups(editor); break;
    case SettingEffect::CrashReports: reports::apply_consent_setting(editor.settings.crash_reports); break;
    case SettingEffect::CloudFolders: show_cloud_places(editor); break;
    case SettingEffect::ThumbnailCacheSize: set_cache_limit(editor); break;
    }
}

void apply_setting(const std::shared_ptr<EditorCell>& cell, std::string_view key, vantrel::settings::SettingValue value) {
    const auto* entry = vantrel::settings::find_entry(key);
    if (!entry) {
        base::log::warn(kTarget, "No setting {}", key);
        return;
    }
    {
        auto editor = cell->borrow_mut();
        // The code below works on the window, so a call from another thread returns with nothing
        // stored.
        if (std::this_thread::get_id() != editor->ui_thread) return;
        QPointer<ui::MainWindowRoot> window = editor->window;
        if (!window) return;
        const auto context = settings_context(*editor);
        // An unchanged value leaves the whole function, not just this block: no follow-up, no
        // save, no frame and no reopening of the photo.
        if (!vantrel::settings::change_setting(editor->settings, *entry, std::move(value), context)) return;
        // The default look is the settings': photos opened from now on take the new one, as
        // their thumbnails and exports do.
        if (editor->looks) editor->looks->default_look = editor->settings.default_look;
        run_effect(*editor, *window, entry->effect);
        editor->settings.save();
        editor::push_presets(*editor, *window);
        push_settings_rows(*editor, *window);
    }
    // Kept outside the block above, whose end gives the borrow back. `entry` was looked up before
    // the borrow and doesn't depend on it.
    frame::request_frame(cell);
    if (entry->effect == SettingEffect::ReloadPhoto) load::reload_photo(cell);
}

}  // namespace vantrel::editor::settings_page
