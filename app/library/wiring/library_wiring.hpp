#pragma once
// The library inside the editor: its creation with the editor's ways to threads and to the UI
// thread, its watch timer, the callbacks of the library screen, and opening a folder.
#include "app/editor/callbacks/registrar.hpp"
#include "app/editor/editor.hpp"
#include "app/library/model/library.hpp"

#include <filesystem>
#include <optional>

namespace vantrel::library::wiring {

// Makes the editor's library (once) with its thumbnail pipeline and starts the two-second folder watch.
void start(editor::Editor& editor, ui::MainWindowRoot& window, ui::globals::UiGlobals& globals);

// At quit: the thumbnails' threads take no more work and draw nothing more; the editor joins them.
void stop_thumbnails(editor::Editor& editor);

// Opens a folder in the library grid; `keep` names a photo to make current.
void open_folder(editor::Editor& editor, const std::filesystem::path& folder,
                 std::optional<std::filesystem::path> keep = std::nullopt, ReadCompletion completion = {});

// Installers of the library screen's callbacks (rows of the registrar).
void install_view_options_changed(const editor::callbacks::Wiring& w);
void install_photo_clicked(const editor::callbacks::Wiring& w);
void install_select_all(const editor::callbacks::Wiring& w);
void install_visible_range(const editor::callbacks::Wiring& w);
void install_strip_range(const editor::callbacks::Wiring& w);

}  // namespace vantrel::library::wiring
