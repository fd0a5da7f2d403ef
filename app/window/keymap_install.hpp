#pragma once
// Publishes the parsed keyboard shortcuts to the window: the modifier labels, the chord of each
// key binding and the shortcut texts that tooltips show.
#include "app/keymap/bindings.hpp"

namespace vantrel::ui::globals {
class WindowState;
}

namespace vantrel::keymap {

void install(ui::globals::WindowState& state, const Keymap& keymap);

}  // namespace vantrel::keymap
