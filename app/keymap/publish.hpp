#pragma once
// What the main window set-up hands to the UI from the parsed table: the chord of each action
// (and a second one for six of them), the keyboard page's rows and the menu entries' texts.
#include "app/keymap/bindings.hpp"

#include <optional>
#include <string>
#include <vector>

namespace vantrel::keymap {

// "Ctrl", "Alt", "Shift" (when required, in this order) and the key's label, joined by "+".
std::string chord_label(const KeyChord& chord);

struct KeyboardRow {
    std::string description;  // empty for a section row
    std::string section;      // empty for an action row
    std::vector<std::string> shortcuts;
    bool operator==(const KeyboardRow&) const = default;
};

struct MenuEntryText {
    std::string shortcut;
    std::string title;
    bool operator==(const MenuEntryText&) const = default;
};

// The chords published for one action: its first chord, and its second for the six actions
// that have a second chord property.
struct PublishedChords {
    Action action;
    KeyChord first;
    std::optional<KeyChord> second;
};

// The UI's three label texts.
inline constexpr std::string_view control_label = "Ctrl";
inline constexpr std::string_view shift_label = "Shift";
inline constexpr std::string_view joiner = "+";

std::vector<PublishedChords> published_chords(const Keymap& keymap);
// A section row whenever the section changes, then the action row: 60 rows for the table.
std::vector<KeyboardRow> keyboard_rows(const Keymap& keymap);
// The 29 actions with a menu entry, in this order.
extern const std::array<Action, 29> MENU_ACTIONS;
// Title: the description up to the first " ("; shortcut: the first chord's label.
std::vector<std::pair<Action, MenuEntryText>> menu_entries(const Keymap& keymap);

// What a tooltip names for an action: the first chord's label as `shortcut` (empty without a
// chord) and the whole description as `title`.
MenuEntryText tooltip_text(const Keymap& keymap, Action action);

}  // namespace vantrel::keymap

namespace vantrel::keymap {

// The modifiers held with a key press.
struct HeldModifiers {
    bool alt = false;
    bool control = false;
    bool shift = false;
    bool meta = false;
};

// Whether a key press triggers the chord: the pressed key's text, lower-cased, is the chord's
// key; every required modifier is held; an optional one may be held or not; no other is held.
bool chord_matches(const KeyChord& chord, std::string_view key_text, const HeldModifiers& held);

}  // namespace vantrel::keymap
