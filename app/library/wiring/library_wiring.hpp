#pragma once
// The library inside the editor: its creation with the editor's ways to threads and to the UI
// thread, its watch timer, the callbacks of the library screen, and opening a folder.
#include "app/editor/callbacks/registrar.hpp"
#include "app/editor/editor.hpp"

#include <filesystem>
#include <optional>

namespace vantrel::library::wiring {

// Makes the editor's library (once) and starts the two-second folder watch.
void start(editor::Editor& editor, ui::MainWindowRoot& window, ui::globals::UiGlobals& globals);

// Opens a folder in the library grid; `keep` names a photo to make current.
void open_folder(editor::Editor& editor, const std::filesystem::path& folder,
                 std::optional<std::filesystem::path> keep = std::nullopt);

// The same once the event loop runs (the folder's reading hands its result back through it): for
// a folder named at start-up.
void open_folder_when_running(std::filesystem::path folder);

// Installers of the library screen's callbacks (rows of the registrar).
void install_view_options_changed(const editor::callbacks::Wiring& w);
void install_photo_clicked(const editor::callbacks::Wiring& w);
void install_select_all(const editor::callbacks::Wiring& w);
void install_import_clicked(const editor::callbacks::Wiring& w);
void install_open_folder_clicked(const editor::callbacks::Wiring& w);
void install_visible_range(const editor::callbacks::Wiring& w);
void install_strip_range(const editor::callbacks::Wiring& w);
void install_open_location(const editor::callbacks::Wiring& w);

}  // namespace vantrel::library::wiring
