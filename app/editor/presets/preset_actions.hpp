#pragma once
// The presets list's handlers: previewing a preset while the pointer is over its row, applying
// it, favourites, the presets page's selection, re-reading the presets folder, importing a
// preset file and deleting a user preset.
#include "app/editor/callbacks/registrar.hpp"
#include "app/editor/editor.hpp"
#include "base/error.hpp"
#include "core/look/preset.hpp"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace vantrel::editor::presets {

inline constexpr std::string_view kTarget = "vantrel::editor::presets";
inline constexpr Millis kPreviewEnd{150};

// The preset a row of the presets list shows (its position in the preset list); none for a
// header, a placeholder, a negative row or a row past the list.
std::optional<std::size_t> preset_of_row(const Editor& editor, ui::MainWindowRoot& window, int row);

// The open photo takes the preset at `index` as its base (none past the list).
void choose_preset(Editor& editor, std::size_t index);


void on_hover(const std::shared_ptr<EditorCell>& cell, int row);
// The preview-end timer's job.
void end_preview(const std::shared_ptr<EditorCell>& cell);
void on_apply(Editor& editor, ui::MainWindowRoot& window, int row);
void on_favourite(Editor& editor, ui::MainWindowRoot& window, int row);
void on_reload(Editor& editor, ui::MainWindowRoot& window);
// The import of a chosen file: read on a job thread, then kept by `import_chosen` on the UI thread.
void import_from(std::filesystem::path chosen);
void import_chosen(Editor& editor, ui::MainWindowRoot& window, const std::filesystem::path& chosen,
                   base::Result<vantrel_core::look::Preset> read);
// Only a user preset the list shows can go.
void delete_preset(Editor& editor, ui::MainWindowRoot& window, std::string_view name);

void install_hover(const callbacks::Wiring& wiring);
void install_apply(const callbacks::Wiring& wiring);
void install_favourite(const callbacks::Wiring& wiring);
void install_select(const callbacks::Wiring& wiring);
void install_reload(const callbacks::Wiring& wiring);
void install_import(const callbacks::Wiring& wiring);
void install_delete(const callbacks::Wiring& wiring);
void install_open_folder(const callbacks::Wiring& wiring);

}  // namespace vantrel::editor::presets
