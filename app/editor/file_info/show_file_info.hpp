#pragma once
// Opening the File Info window: the open photo's lines, computed afresh on every opening.
#include "app/editor/callbacks/registrar.hpp"
#include "app/editor/editor.hpp"
#include "app/editor/file_info/file_info_rows.hpp"
#include "app/ui/globals/dialogs_state.hpp"

namespace vantrel::editor {

// What the editor knows of the open photo beyond its file; none without an open photo.
std::optional<FileInfoInputs> file_info_inputs(const Editor& editor);

void show_file_info(Editor& editor, ui::globals::DialogsState& state);

void install_show_file_info(const callbacks::Wiring& wiring);

}  // namespace vantrel::editor
