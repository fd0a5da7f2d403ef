#pragma once
// Opening the File Info window: the lines of the photo the command was given for (the library's
// current photo in the library, the editor's open photo in Develop), computed afresh on every
// opening.
#include "app/editor/callbacks/registrar.hpp"
#include "app/editor/editor.hpp"
#include "app/editor/file_info/file_info_rows.hpp"
#include "app/ui/globals/dialogs_state.hpp"

namespace vantrel::editor {

// What the editor knows of the open photo beyond its file; none without an open photo.
std::optional<FileInfoInputs> file_info_inputs(const Editor& editor);
// The photo of the page shown: in the library its current photo (with all the editor knows of it
// when it is the open one, else its file alone); none without one.
std::optional<FileInfoInputs> file_info_inputs(const Editor& editor, bool library_shown);

void show_file_info(Editor& editor, ui::globals::DialogsState& state, bool library_shown);

void install_show_file_info(const callbacks::Wiring& wiring);

}  // namespace vantrel::editor
