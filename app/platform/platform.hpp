#pragma once
// The desktop services behind one interface: dialogs, the user's folders, the desktop opener,
// volumes and ejecting them, cloud storage, labels, window adjustments, the updater, the error
// box and the registration with the desktop. The order of the operations is fixed; operations
// this desktop has no use for answer constants.
#include <QSurfaceFormat>

#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QQuickWindow;

namespace vantrel::update {
class Updater;
}

namespace vantrel::platform {

// A one-shot callable taking the chosen path; called at most once, on the UI thread.
using DialogCallback = std::move_only_function<void(std::filesystem::path)>;

// The library's location kinds this interface produces.
namespace volume_kind {
inline constexpr std::uint8_t folder = 2;
inline constexpr std::uint8_t network = 4;
inline constexpr std::uint8_t card = 5;
inline constexpr std::uint8_t drive = 6;
}  // namespace volume_kind

struct Volume {
    std::filesystem::path path;
    std::uint8_t kind = volume_kind::folder;

    bool operator==(const Volume&) const = default;
};

enum class CloudProvider : std::uint8_t { OneDrive = 0, ICloudDrive = 1 };
std::string_view display_name(CloudProvider provider);

struct CloudFolder {
    CloudProvider provider;
    std::filesystem::path path;
};

// The failure of an operation: a text for the log and the user.
struct PlatformError {
    std::string message;
};

// New windows' attributes, as the window shell takes them.
using WindowAttributes = QSurfaceFormat;

// Per-window adjustments; stateless, shared for the whole run.
class WindowHooks {
public:
    virtual ~WindowHooks() = default;
    virtual bool draws_native_shadow() const = 0;                          // 0
    virtual bool draws_native_frame() const = 0;                           // 1
    virtual void set_display_space(QQuickWindow& window, bool on) const = 0;          // 2
    virtual void follow_display_space_change(QQuickWindow& window, bool on) const = 0;  // 3
    virtual std::uint8_t corner_style() const = 0;                         // 4
    virtual std::uint8_t backdrop_material() const = 0;                    // 5
};

class Platform {
public:
    virtual ~Platform() = default;

    virtual bool can_pick_files() const = 0;                                           // 0
    virtual bool can_pick_folders() const = 0;                                         // 1
    virtual bool can_save_files() const = 0;                                           // 2
    virtual void pick_photos(DialogCallback done) const = 0;                           // 3
    virtual void pick_photo_folder(DialogCallback done) const = 0;                     // 4
    virtual void pick_preset_file(DialogCallback done) const = 0;                      // 5
    virtual void pick_catalog(std::string title, std::optional<std::filesystem::path> start,
                              DialogCallback done) const = 0;                          // 6
    virtual void save_catalog_copy(std::string suggested_name, DialogCallback done) const = 0;  // 7
    virtual std::string backup_button_label() const = 0;                               // 8
    // The save dialog starts in `start` (the photo's folder), not wherever the program was started.
    virtual void pick_export_file(std::string base_name, std::string extension, std::optional<std::filesystem::path> start,
                                  DialogCallback done) const = 0;                      // 9
    virtual void pick_watermark_graphic(DialogCallback done) const = 0;                // 10
    // The folder dialog starts in `start` (where the last export went).
    virtual void pick_export_folder(std::optional<std::filesystem::path> start, DialogCallback done) const = 0;  // 11
    virtual std::optional<std::filesystem::path> pictures_dir() const = 0;             // 12
    virtual void pick_import_folder(DialogCallback done) const = 0;                    // 13
    virtual void open_path(const std::filesystem::path& path) const = 0;               // 14
    virtual void open_link(std::string_view text) const = 0;                           // 15
    virtual std::string path_display(const std::filesystem::path& path) const = 0;     // 16
    virtual void show_error(std::string_view title, std::string_view text) const = 0;  // 17
    virtual std::optional<std::filesystem::path> presets_folder() const = 0;           // 18
    virtual std::optional<std::filesystem::path> luts_folder() const = 0;              // 19
    virtual std::vector<Volume> volumes() const = 0;                                   // 20
    virtual bool can_list_volumes() const = 0;                                         // 21
    virtual std::vector<CloudFolder> cloud_folders() const = 0;                        // 22
    virtual std::optional<std::filesystem::path> photo_library_folder() const = 0;     // 23
    virtual std::optional<std::filesystem::path> system_photos_app() const = 0;        // 24
    virtual std::uint8_t title_bar_style() const = 0;                                  // 25
    virtual bool has_native_menu_bar() const = 0;                                      // 26
    virtual std::expected<void, PlatformError> start_cloud_client(CloudProvider provider) const = 0;  // 27
    virtual bool can_eject_volumes() const = 0;                                        // 28
    virtual std::expected<void, PlatformError> eject_volume(const std::filesystem::path& path) const = 0;  // 29
    virtual std::optional<std::filesystem::path> shared_photos_folder() const = 0;     // 30
    virtual std::string primary_modifier_label() const = 0;                            // 31
    virtual std::array<std::pair<std::uint64_t, std::uint64_t>, 4> modifier_key_codes() const = 0;  // 32
    virtual const WindowHooks& window_hooks() const = 0;                               // 33
    virtual std::uint8_t window_button_side() const = 0;                               // 34
    virtual bool uses_native_full_screen() const = 0;                                  // 35
    virtual update::Updater& updater() const = 0;                                      // 36
    virtual void note_recent_file(const std::filesystem::path& path) const = 0;        // 37
    virtual WindowAttributes adjust_window_attributes(WindowAttributes attributes) const = 0;  // 38
    virtual void register_with_desktop() const = 0;                                    // 39
    virtual void set_badge_text(std::string_view text) const = 0;                      // 40
    virtual void set_progress_badge(double fraction) const = 0;                        // 41
    virtual bool has_touch_bar() const = 0;                                            // 42
    virtual bool prefers_reduced_transparency() const = 0;                             // 43
    virtual std::optional<CloudFolder> pending_share() const = 0;                      // 44
    virtual void request_folder_access(std::filesystem::path folder, DialogCallback done) const = 0;  // 45
    virtual void release_folder_access(const std::filesystem::path& folder) const = 0;  // 46
};

}  // namespace vantrel::platform
