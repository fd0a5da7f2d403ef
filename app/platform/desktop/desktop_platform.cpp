/*
 * Carries out the platform interface on a Linux desktop, mostly by forwarding to free functions. A
 * pick or save method builds the request describing its chooser and hands it to show_dialog with
 * the callback, which is moved along because the answer comes through it and not as a return
 * value. Most of the others pass their arguments to helpers for folders, links, volumes, errors
 * and window hooks. platform() gives out the object they are called on.
 */
#include "app/platform/desktop/desktop_platform.hpp"

#include "app/platform/desktop/dialogs/show.hpp"
#include "app/platform/desktop/eject.hpp"
#include "app/platform/desktop/folders.hpp"
#include "app/platform/desktop/linux_file_types.hpp"
#include "app/platform/desktop/opener.hpp"
#include "app/platform/desktop/show_error.hpp"
#include "app/platform/desktop/volumes.hpp"
#include "app/platform/desktop/window_hooks.hpp"
#include "app/update/updater.hpp"
#include "base/thread.hpp"

#include <fmt/format.h>

#include <system_error>

namespace vantrel::platform {

// Whatever isn't OneDrive is named iCloud Drive, so a further provider would need its own case
// here.
std::string_view display_name(CloudProvider provider) {
    return provider == CloudProvider::OneDrive ? "OneDrive" : "iCloud Drive";
}

}  // namespace vantrel::platform

namespace vantrel::platform::desktop {

void DesktopPlatform::pick_photos(DialogCallback done) const {
    dialogs::show_dialog(dialogs::photos_request(), std::move(done));
}
void DesktopPlatform::pick_photo_folder(DialogCallback done) const {
    dialogs::show_dialog(dialogs::folder_request("Folder with photos"), std::move(done));
}
void DesktopPlatform::pick_preset_file(DialogCallback done) const {
    dialogs::show_dialog(dialogs::preset_request(), std::move(done));
}
void DesktopPlatform::pick_catalog(std::string title, std::optional<std::filesystem::path> start,
                                   DialogCallback done) const {
    dialogs::show_dialog(dialogs::catalog_request(std::move(title), std::move(start)), std::move(done));
}
void DesktopPlatform::save_catalog_copy(std::string suggested_name, DialogCallback done) const {
    dialogs::show_dialog(dialogs::catalog_copy_request(std::move(suggested_name)), std::move(done));
}
void DesktopPlatform::pick_export_file(std::string base_name, std::string extension,
                                       std::optional<std::filesystem::path> start, DialogCallback done) const {
    dialogs::show_dialog(dialogs::export_file_request(base_name, extension, std::move(start)), std::move(done));
}
void DesktopPlatform::pick_watermark_graphic(DialogCallback done) const {
    dialogs::show_dialog(dialogs::watermark_request(), std::move(done));
}
void DesktopPlatform::pick_export_folder(std::optional<std::filesystem::path> start, DialogCallback done) const {
    dialogs::show_dialog(dialogs::folder_request("Export to folder", std::move(start)), std::move(done));
}
void DesktopPlatform::pick_import_folder(DialogCallback done) const {
    dialogs::show_dialog(dialogs::folder_request("Import to folder"), std::move(done));
}

// The desktop:: in front is needed in these forwards: inside the class the bare name finds the
// member itself, which would here call itself without end.
std::optional<std::filesystem::path> DesktopPlatform::pictures_dir() const { return desktop::pictures_dir(); }
void DesktopPlatform::open_path(const std::filesystem::path& path) const { desktop::open_path(path); }
void DesktopPlatform::open_link(std::string_view text) const { desktop::open_link(text); }
std::string DesktopPlatform::path_display(const std::filesystem::path& path) const { return desktop::path_display(path); }
void DesktopPlatform::show_error(std::string_view title, std::string_view text) const { desktop::show_error(title, text); }
std::optional<std::filesystem::path> DesktopPlatform::presets_folder() const { return desktop::presets_folder(); }
std::optional<std::filesystem::path> DesktopPlatform::luts_folder() const { return desktop::luts_folder(); }
std::vector<Volume> DesktopPlatform::volumes() const { return list_volumes(volume_sources()); }

// Starts nothing: the result is always an error, such as "OneDrive can't be started from here".
std::expected<void, PlatformError> DesktopPlatform::start_cloud_client(CloudProvider provider) const {
    return std::unexpected(PlatformError{fmt::format("{} can't be started from here", display_name(provider))});
}

std::expected<void, PlatformError> DesktopPlatform::eject_volume(const std::filesystem::path& path) const {
    return desktop::eject_volume(path);
}

const WindowHooks& DesktopPlatform::window_hooks() const { return desktop::window_hooks(); }

update::Updater& DesktopPlatform::updater() const { return update::updater(); }

// The attributes come in by value, so the caller's object is left as it was and everything but the
// alpha size passes through unchanged.
WindowAttributes DesktopPlatform::adjust_window_attributes(WindowAttributes attributes) const {
    // A transparent surface: the window draws its own rounded frame and shadow.
    attributes.setAlphaBufferSize(8);
    return attributes;
}

void DesktopPlatform::register_with_desktop() const {
    try {
        // Detached, so the caller doesn't wait for the installation. The handler below covers a
        // failure to start the thread; an exception thrown inside the thread wouldn't arrive
        // there.
        base::spawn_named("desktop-entry", linux_file_types::install_desktop_entry).detach();
    } catch (const std::system_error&) {
        // Without the thread the program simply isn't registered this time.
    }
}

const Platform& platform() {
    // Built on the first call; the language makes that happen once even when several threads come
    // here together, so no start-up order has to be kept.
    static const DesktopPlatform instance;
    return instance;
}

}  // namespace vantrel::platform::desktop
