#pragma once
// "Show the presets folder": creates the folder when needed and opens it on the desktop.
namespace vantrel::platform {
class Platform;
}

namespace vantrel::editor::presets {

// Does nothing without a configuration folder; a folder that can't be created is logged and
// opened anyway.
void reveal_folder(const platform::Platform& platform);

}  // namespace vantrel::editor::presets
