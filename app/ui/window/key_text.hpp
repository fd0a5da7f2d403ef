#pragma once
// How a key event reads in the keymap's terms: the key's text as the chords write it and the
// modifiers held with it.
#include "app/keymap/publish.hpp"

#include <Qt>

#include <string>

namespace vantrel::ui::window {

// The keymap's text of a Qt key code: letters and digits from the code itself (so that Control
// chords work on any layout), other printable keys as their lower-case character, named keys
// (Escape, Return, arrows, ...) as the keymap's codes. Empty for a key the keymap can't name
// (modifiers alone, dead keys).
std::string key_text(int qt_key);

// The modifiers a chord compares; the keypad and group-switch flags are not modifiers here.
keymap::HeldModifiers held_modifiers(Qt::KeyboardModifiers modifiers);

}  // namespace vantrel::ui::window
