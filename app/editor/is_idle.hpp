#pragma once
// Whether the editor may start something on the open photo: nothing is being developed or
// downloaded, which the window shows as an empty activity text.
#include "app/editor/editor.hpp"

namespace vantrel::editor {

// False off the UI thread or without a window.
bool is_idle(const Editor& editor);

}  // namespace vantrel::editor
