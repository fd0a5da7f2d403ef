/*
 * Lets a test play the user at the desktop's dialogs. The pickers hand a word for their kind and
 * their continuation to reply, which logs the kind and then keeps the continuation, calls it with
 * the chosen path or lets it go. A test sets its answer or the hold before the code under test
 * opens a dialog, and reads afterwards what was asked. The recorded fields are mutable because the
 * interface's methods are const.
 */
#pragma once
// The shell's platform interface with dialogs that answer at once from what the test put in:
// a chosen path (or none for a cancelled dialog), or a held answer the test gives later.
// Everything else answers as a desktop with nothing on it.
#include "app/platform/platform.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace editor_test {

class AnsweringPlatform final : public vantrel::platform::Platform {
public:
    using DialogCallback = vantrel::platform::DialogCallback;

    // The next dialog's answer; none cancels it.
    std::optional<std::filesystem::path> answer;
    // Keep the dialog open: its continuation waits in `held` until the test calls it.
    bool hold = false;
    // One slot: a second dialog opened under hold replaces the first one's continuation. The test
    // calls it with a path of its own; answer plays no part there.
    mutable std::optional<DialogCallback> held;
    // What the dialogs were asked: their kind and, for the save dialog, the suggested name.
    mutable std::vector<std::string> asked;
    // The folder the save dialog was asked to start in.
    mutable std::optional<std::filesystem::path> export_start;

    bool can_pick_files() const override { return true; }
    bool can_pick_folders() const override { return true; }
    bool can_save_files() const override { return true; }
    void pick_photos(DialogCallback done) const override { reply("photos", std::move(done)); }
    void pick_photo_folder(DialogCallback done) const override { reply("photo folder", std::move(done)); }
    void pick_preset_file(DialogCallback done) const override { reply("preset", std::move(done)); }
    // The first two arguments are dropped, so a start folder given here can't be checked through
    // export_start, which the two export dialogs fill in.
    void pick_catalog(std::string, std::optional<std::filesystem::path>, DialogCallback done) const override {
        reply("catalog", std::move(done));
    }
    void save_catalog_copy(std::string, DialogCallback done) const override { reply("catalog copy", std::move(done)); }
    std::string backup_button_label() const override { return "Back up…"; }
    void pick_export_file(std::string base_name, std::string extension, std::optional<std::filesystem::path> start,
                          DialogCallback done) const override {
        // Stored before reply, which may run the continuation at once. A call without a start
        // folder clears the one left by an earlier dialog.
        export_start = std::move(start);
        // The extension is expected without its dot: "photo" and "jpg" are logged as "export file
        // photo.jpg".
        reply("export file " + base_name + "." + extension, std::move(done));
    }
    void pick_watermark_graphic(DialogCallback done) const override { reply("graphic", std::move(done)); }
    void pick_export_folder(std::optional<std::filesystem::path> start, DialogCallback done) const override {
        // The same field as for the export file dialog: it holds the start folder of whichever was
        // asked last.
        export_start = std::move(start);
        reply("export folder", std::move(done));
    }
    std::optional<std::filesystem::path> pictures_dir() const override { return std::nullopt; }
    void pick_import_folder(DialogCallback done) const override { reply("import folder", std::move(done)); }
    void open_path(const std::filesystem::path&) const override {}
    void open_link(std::string_view) const override {}
    std::string path_display(const std::filesystem::path& path) const override { return path.string(); }
    void show_error(std::string_view, std::string_view) const override {}
    std::optional<std::filesystem::path> presets_folder() const override { return std::nullopt; }
    std::optional<std::filesystem::path> luts_folder() const override { return std::nullopt; }
    std::vector<vantrel::platform::Volume> volumes() const override { return {}; }
    bool can_list_volumes() const override { return false; }
    std::vector<vantrel::platform::CloudFolder> cloud_folders() const override { return {}; }
    std::optional<std::filesystem::path> photo_library_folder() const override { return std::nullopt; }
    std::optional<std::filesystem::path> system_photos_app() const override { return std::nullopt; }
    std::uint8_t title_bar_style() const override { return 2; }
    bool has_native_menu_bar() const override { return false; }
    std::expected<void, vantrel::platform::PlatformError> start_cloud_client(vantrel::platform::CloudProvider) const override {
        return std::unexpected(vantrel::platform::PlatformError{"no cloud here"});
    }
    bool can_eject_volumes() const override { return false; }
    std::expected<void, vantrel::platform::PlatformError> eject_volume(const std::filesystem::path&) const override {
        return std::unexpected(vantrel::platform::PlatformError{"no volumes here"});
    }
    std::optional<std::filesystem::path> shared_photos_folder() const override { return std::nullopt; }
    std::string primary_modifier_label() const override { return "Ctrl"; }
    std::array<std::pair<std::uint64_t, std::uint64_t>, 4> modifier_key_codes() const override { return {}; }
    // A reference has to name an object and there is none here, so a test that gets this far ends
    // its process at once.
    const vantrel::platform::WindowHooks& window_hooks() const override { std::abort(); }
    std::uint8_t window_button_side() const override { return 2; }
    bool uses_native_full_screen() const override { return false; }
    vantrel::update::Updater& updater() const override { std::abort(); }
    void note_recent_file(const std::filesystem::path&) const override {}
    vantrel::platform::WindowAttributes adjust_window_attributes(vantrel::platform::WindowAttributes a) const override {
        return a;
    }
    void register_with_desktop() const override {}
    void set_badge_text(std::string_view) const override {}
    void set_progress_badge(double) const override {}
    bool has_touch_bar() const override { return false; }
    bool prefers_reduced_transparency() const override { return false; }
    std::optional<vantrel::platform::CloudFolder> pending_share() const override { return std::nullopt; }
    // The continuation is dropped uncalled and nothing is logged, so work that waits for this
    // answer doesn't go on, whatever answer and hold say.
    void request_folder_access(std::filesystem::path, DialogCallback) const override {}
    void release_folder_access(const std::filesystem::path&) const override {}

private:
    // Logging comes first, so cancelled and held dialogs show up in asked too.
    void reply(std::string kind, DialogCallback done) const {
        asked.push_back(std::move(kind));
        // Tested before answer: with both set, the dialog stays open.
        if (hold) {
            held = std::move(done);
            return;
        }
        // Runs on the caller's stack, before the pick call returns. Cancelling means that done is
        // destroyed without a call, not that it gets an empty path. The answer isn't used up:
        // later dialogs get it as well until the test changes it.
        if (answer) done(*answer);
    }
};

}  // namespace editor_test
