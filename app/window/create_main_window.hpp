#pragma once
// Builds the program's one top-level window and gives it the behaviour of the window itself:
// the keyboard shortcuts, the chrome handlers, the window-event hook, the frame-rate readout
// and the display-space flag. Created, not shown.
#include "app/ui/window/main_window_root.hpp"

#include <expected>
#include <string>

class QQmlEngine;

namespace vantrel::window {

// `display_p3`: the settings' display space is Display P3. The error is the toolkit's text for
// a component that couldn't be made; nothing else has been started then.
std::expected<ui::MainWindowRoot*, std::string> create_main_window(QQmlEngine& engine, bool display_p3);

}  // namespace vantrel::window
