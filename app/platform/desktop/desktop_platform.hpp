/*
 * Declares the desktop's answers to the platform interface, with the constant ones given in place.
 * The can_ and has_ queries tell callers which features there are, and where this desktop has
 * nothing to offer the answer is false, an empty list, no value or an empty body. The overrides
 * are const, so they can be called through the const reference that platform() returns. A query
 * and the method behind it have to change together, as with can_eject_volumes() and
 * eject_volume().
 */
#pragma once
// The Linux desktop's platform services. Stateless: one shared instance serves the whole run,
// on the UI thread and on worker threads alike (the dialogs only on the UI thread).
#include "app/platform/platform.hpp"

namespace vantrel::platform::desktop {

class DesktopPlatform final : public Platform {
public:
    // These three answer true because the pick and save methods below open real choosers.
    bool can_pick_files() const override { return true; }
    bool can_pick_folders() const override { return true; }
    bool can_save_files() const override { return true; }
    void pick_photos(DialogCallback done) const override;
    void pick_photo_folder(DialogCallback done) const override;
    void pick_preset_file(DialogCallback done) const override;
    void pick_catalog(std::string title, std::optional<std::filesystem::path> start, DialogCallback done) const override;
    void save_catalog_copy(std::string suggested_name, DialogCallback done) const override;
    std::string backup_button_label() const override { return "Back up…"; }
    void pick_export_file(std::string base_name, std::string extension, std::optional<std::filesystem::path> start,
                          DialogCallback done) const override;
    void pick_watermark_graphic(DialogCallback done) const override;
    void pick_export_folder(std::optional<std::filesystem::path> start, DialogCallback done) const override;
    std::optional<std::filesystem::path> pictures_dir() const override;
    void pick_import_folder(DialogCallback done) const override;
    void open_path(const std::filesystem::path& path) const override;
    void open_link(std::string_view text) const override;
    std::string path_display(const std::filesystem::path& path) const override;
    void show_error(std::string_view title, std::string_view text) const override;
    std::optional<std::filesystem::path> presets_folder() const override;
    std::optional<std::filesystem::path> luts_folder() const override;
    std::vector<Volume> volumes() const override;
    bool can_list_volumes() const override { return true; }
    // No cloud folder is ever listed, which goes with start_cloud_client() answering with an error
    // for each provider.
    std::vector<CloudFolder> cloud_folders() const override { return {}; }
    std::optional<std::filesystem::path> photo_library_folder() const override { return std::nullopt; }
    std::optional<std::filesystem::path> system_photos_app() const override { return std::nullopt; }
    std::uint8_t title_bar_style() const override { return 2; }
    bool has_native_menu_bar() const override { return false; }
    std::expected<void, PlatformError> start_cloud_client(CloudProvider provider) const override;
    bool can_eject_volumes() const override { return true; }
    std::expected<void, PlatformError> eject_volume(const std::filesystem::path& path) const override;
    std::optional<std::filesystem::path> shared_photos_folder() const override { return std::nullopt; }
    std::string primary_modifier_label() const override { return "Ctrl"; }
    // The pairs carry no names, so a caller can tell them apart by position alone and their order
    // matters. The extra braces are for the plain array inside std::array.
    std::array<std::pair<std::uint64_t, std::uint64_t>, 4> modifier_key_codes() const override {
        return {{{0, 4}, {0, 5}, {0, 3}, {0, 1}}};
    }
    const WindowHooks& window_hooks() const override;
    std::uint8_t window_button_side() const override { return 2; }
    bool uses_native_full_screen() const override { return false; }
    update::Updater& updater() const override;
    // Accepted and dropped: a caller may report a file without asking first whether the platform
    // keeps such a list.
    void note_recent_file(const std::filesystem::path&) const override {}
    WindowAttributes adjust_window_attributes(WindowAttributes attributes) const override;
    void register_with_desktop() const override;
    // The badge calls do nothing either, so progress can be reported without a check for the
    // platform.
    void set_badge_text(std::string_view) const override {}
    void set_progress_badge(double) const override {}
    bool has_touch_bar() const override { return false; }
    bool prefers_reduced_transparency() const override { return false; }
    std::optional<CloudFolder> pending_share() const override { return std::nullopt; }
    // Nothing asks for access here: the callback is dropped uncalled.
    void request_folder_access(std::filesystem::path, DialogCallback) const override {}
    // Nothing was granted by request_folder_access(), so there is nothing to give back.
    void release_folder_access(const std::filesystem::path&) const override {}
};

// The one instance of the run.
const Platform& platform();

}  // namespace vantrel::platform::desktop
