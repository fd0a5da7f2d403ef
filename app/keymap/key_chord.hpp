#pragma once
// One key combination as the UI's key bindings take it.
#include <string>
#include <string_view>

namespace vantrel {

struct KeyChord {
    // One grapheme cluster: the key's character, lower case, or one of the codes below for a
    // named key; empty only for the empty chord.
    std::string key;
    bool alt = false;
    bool control = false;
    bool shift = false;
    bool meta = false;
    bool shift_optional = false;
    bool alt_optional = false;
    bool operator==(const KeyChord&) const = default;
};

}  // namespace vantrel

namespace vantrel::keymap::keys {

// Named keys: control characters where one exists, else our own code points in the private
// use area (U+E000 on), which the UI maps to its key codes.
inline constexpr std::string_view backspace = "\x08";
inline constexpr std::string_view tab = "\t";
inline constexpr std::string_view line_feed = "\n";
inline constexpr std::string_view carriage_return = "\r";
inline constexpr std::string_view escape = "\x1b";
inline constexpr std::string_view backtab = "\x19";
inline constexpr std::string_view del = "\x7f";
inline constexpr std::string_view space = " ";
inline constexpr std::string_view up_arrow = "\uE000";
inline constexpr std::string_view down_arrow = "\uE001";
inline constexpr std::string_view left_arrow = "\uE002";
inline constexpr std::string_view right_arrow = "\uE003";

}  // namespace vantrel::keymap::keys
