// Opening folders in the library, going back to it, and paths handed over from outside.
#include "app/editor/navigation/navigation.hpp"
#include "app/editor/navigation/rules.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/editor/tools/tool_panels.hpp"
#include "app/library/locations/places_list.hpp"
#include "app/library/model/library.hpp"
#include "app/library/wiring/library_wiring.hpp"
#include "app/ui/window/main_window_root.hpp"
#include "base/log.hpp"
#include "base/unicode.hpp"

#include <fmt/format.h>

#include <system_error>
#include <thread>

namespace vantrel::editor::navigation {
namespace {

std::string shown(const std::filesystem::path& path) { return base::lossy_utf8(path.native()); }

}  // namespace

void open_folder(const std::shared_ptr<EditorCell>& cell, const std::filesystem::path& folder,
                 std::optional<std::filesystem::path> select) {
    {
        auto editor = cell->borrow_mut();
        if (!usable(*editor) || !editor->library) return;
        auto& library = *editor->library;
        auto written = written_form(folder, library.places.places);
        if (!library.folder || !library::same_path(*library.folder, written)) {
            // Every way to a folder meets here: what isn't one is said once, and the library
            // keeps the folder it shows instead of emptying for a read that can only fail.
            if (const auto refused = not_a_folder(written)) {
                show_notice(*editor->window, QStringLiteral("Couldn't open the folder"), QString::fromStdString(*refused));
                return;
            }
            library::wiring::open_folder(*editor, written, std::move(select),
                                         [written](library::Library& l, const base::Error* e) { on_folder_opened(written, l, e); });
        }
    }
    back_to_library(cell);
}

void open_folder_plain(const std::shared_ptr<EditorCell>& cell, const std::filesystem::path& folder) {
    std::optional<std::filesystem::path> select;
    {
        auto editor = cell->borrow();
        select = editor->file;
    }
    open_folder(cell, folder, std::move(select));
}

void open_picked_folder(const std::shared_ptr<EditorCell>& cell, const std::filesystem::path& picked) {
    open_folder_plain(cell, picked);
}

void back_to_library(const std::shared_ptr<EditorCell>& cell) {
    auto editor = cell->borrow_mut();
    if (!usable(*editor)) return;
    editor->window->set_editor_showing(false);
    set_show_original(*editor, *editor->window, false);
    if (editor->library) {
        editor->library->publish_current();
        editor->library->write_status_line();
    }
}

void on_folder_opened(const std::filesystem::path& folder, library::Library& library, const base::Error* error) {
    library.write_status_line();
    if (error) {
        if (auto* window = library.ui().window.data())
            show_notice(*window, QStringLiteral("Couldn't open the folder"),
                        QString::fromStdString(shown(folder) + ": " + error->message()));
        return;
    }
    base::log::info(kTarget, "Opened folder {} ({} photos)", shown(folder), library.photos.size());
}

void on_photo_folder_listed(library::Library& library, const base::Error* error) {
    if (!error) {
        library.publish_current();
        return;
    }
    base::log::warn(kTarget, "Couldn't list the photo's folder: {}", error->message());
}

void open_handed_path(std::optional<std::filesystem::path> path) {
    auto cell = current_editor();
    if (!cell) return;
    {
        auto editor = cell->borrow();
        if (!usable(*editor)) return;
        auto* window = editor->window.data();
        // Some desktops refuse either request; nothing depends on them.
        if (window->windowStates().testFlag(Qt::WindowMinimized)) window->showNormal();
        window->raise();
        window->requestActivate();
    }
    if (!path) return;
    std::error_code error;
    const auto status = std::filesystem::status(*path, error);
    if (!error && status.type() == std::filesystem::file_type::directory) {
        {
            auto editor = cell->borrow_mut();
            // A card mounted a moment ago is listed before its folder opens.
            if (auto* library = editor->library.get()) {
                if (library::locations::refresh_list(library->places, library->services().places) &&
                    library->services().refresh_locations)
                    library->services().refresh_locations(*library);
            }
        }
        open_folder_plain(cell, *path);
    } else if (!error && status.type() == std::filesystem::file_type::regular) {
        go_to_photo(cell, std::move(*path));
    } else {
        // Neither a folder nor a photo (a link to nothing, a FIFO, a path that's gone): said
        // where the user looks, the library left as it is.
        const std::string why = error ? base::os_error(error.value()).message() : std::string("not a folder or a photo");
        base::log::warn(kTarget, "Asked to open {}: {}", shown(*path), why);
        auto editor = cell->borrow();
        if (usable(*editor) && editor->window)
            show_status(*editor->window, QString::fromStdString(fmt::format("Can't open {}: {}", shown(path->filename()), why)));
    }
}

}  // namespace vantrel::editor::navigation
