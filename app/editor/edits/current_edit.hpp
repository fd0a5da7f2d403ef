#pragma once
// The edit the canvas renders.
#include "app/editor/editor.hpp"

namespace vantrel::editor {

// The open edit; while the before/after comparison is on, the default develop values at the
// photo's own white reference, with the photo's crop.
vantrel_core::edit::Edit current_edit(const Editor& editor);

}  // namespace vantrel::editor
