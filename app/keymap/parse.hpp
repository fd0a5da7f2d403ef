#pragma once
// The token syntax of the built-in shortcut table: modifiers ("Control", "Shift", "Shift?",
// "Alt", "Alt?", "Meta") and one key, by name or as itself.
#include "app/keymap/key_chord.hpp"

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantrel::keymap {

// The error's text, as the start-up failure message shows it.
struct ChordError {
    std::string text;
    bool operator==(const ChordError&) const = default;
};

// The table's name of a named key's code ("Backspace" for U+0008); none for other keys.
std::optional<std::string_view> named_key(std::string_view key);

// Parses one chord; no tokens (or only empty ones) give the empty chord.
std::expected<KeyChord, ChordError> parse_chord(std::span<const std::string_view> tokens);

}  // namespace vantrel::keymap
