#pragma once
// Publishes the parsed keyboard shortcuts to the window: the modifier labels, the chord of each
// key binding, the shortcut texts that tooltips show and the keyboard page's rows.
#include "app/keymap/bindings.hpp"

#include <QVariantList>

namespace vantrel::ui::globals {
class WindowState;
}

namespace vantrel::keymap {

// The keyboard page's rows as the window reads them: {heading, label, keys}.
QVariantList keyboard_entries(const Keymap& keymap);

void install(ui::globals::WindowState& state, const Keymap& keymap);

}  // namespace vantrel::keymap
