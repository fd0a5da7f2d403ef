#pragma once
// The edit the canvas renders.
#include "app/editor/editor.hpp"

namespace vantrel::editor {

// The open edit, under the look of the preset the picker previews (`preset_preview`); while the
// original is shown, the default develop values at the photo's own white reference, with the
// photo's crop, under the default look.
vantrel_core::edit::Edit current_edit(const Editor& editor);

}  // namespace vantrel::editor
