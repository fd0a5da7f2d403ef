/*
 * Turns a list of words such as "Control", "Shift?" and "PageUp" into one KeyChord, or into an
 * error text when they contradict each other. One pass over the tokens collects the modifiers and
 * sets the single key word aside; the key is then resolved through two name tables, with rules of
 * their own for capital letters and for literal characters. The first table is also searched
 * backwards, from a key's code to its name. Nothing is kept between calls.
 */
#include "app/keymap/parse.hpp"

#include "app/text/unicode_text.hpp"

#include <fmt/format.h>

#include <array>
#include <optional>

namespace vantrel::keymap {
namespace {

struct NamedKey {
    std::string_view name;
    std::string_view key;
};

// Keys whose name gives no Shift rule.
constexpr NamedKey special_keys[] = {
    {"Backspace", keys::backspace},   {"Tab", keys::tab},          {"Return", keys::line_feed},
    {"Escape", keys::escape},         {"Backtab", keys::backtab},  {"Delete", keys::del},
    {"Space", keys::space},           {"UpArrow", keys::up_arrow}, {"DownArrow", keys::down_arrow},
    {"LeftArrow", keys::left_arrow},  {"RightArrow", keys::right_arrow},
    {"Insert", "\uE004"},   {"Home", "\uE005"},     {"End", "\uE006"},    {"PageUp", "\uE007"},
    {"PageDown", "\uE008"}, {"ScrollLock", "\uE009"}, {"Pause", "\uE00A"}, {"SysReq", "\uE00B"},
    {"Stop", "\uE00C"},     {"Menu", "\uE00D"},     {"Back", "\uE00E"},   {"CapsLock", "\uE00F"},
    {"ShiftR", "\uE010"},   {"ControlR", "\uE011"}, {"AltGr", "\uE012"},  {"MetaR", "\uE013"},
    {"F1", "\uE020"},  {"F2", "\uE021"},  {"F3", "\uE022"},  {"F4", "\uE023"},  {"F5", "\uE024"},
    {"F6", "\uE025"},  {"F7", "\uE026"},  {"F8", "\uE027"},  {"F9", "\uE028"},  {"F10", "\uE029"},
    {"F11", "\uE02A"}, {"F12", "\uE02B"}, {"F13", "\uE02C"}, {"F14", "\uE02D"}, {"F15", "\uE02E"},
    {"F16", "\uE02F"}, {"F17", "\uE030"}, {"F18", "\uE031"}, {"F19", "\uE032"}, {"F20", "\uE033"},
    {"F21", "\uE034"}, {"F22", "\uE035"}, {"F23", "\uE036"}, {"F24", "\uE037"},
};

// The pairs of characters that share a key on a US keyboard; naming either makes Shift optional.
constexpr NamedKey symbol_keys[] = {
    {"Digit0", "0"},       {"CloseParen", ")"},       {"Digit1", "1"},       {"Exclamation", "!"},
    {"Digit2", "2"},       {"At", "@"},               {"Digit3", "3"},       {"Hash", "#"},
    {"Digit4", "4"},       {"Dollar", "$"},           {"Digit5", "5"},       {"Percent", "%"},
    {"Digit6", "6"},       {"Circumflex", "^"},       {"Digit7", "7"},       {"Ampersand", "&"},
    {"Digit8", "8"},       {"Asterisk", "*"},         {"Digit9", "9"},       {"OpenParen", "("},
    {"HyphenMinus", "-"},  {"Underscore", "_"},       {"Equals", "="},       {"Plus", "+"},
    {"OpenBracket", "["},  {"OpenCurlyBracket", "{"}, {"CloseBracket", "]"}, {"CloseCurlyBracket", "}"},
    {"BackSlash", "\\"},   {"Pipe", "|"},             {"Semicolon", ";"},    {"Colon", ":"},
    {"Quote", "'"},        {"DoubleQuote", "\""},     {"BackQuote", "`"},    {"Tilde", "~"},
    {"Comma", ","},        {"LessThan", "<"},         {"Period", "."},       {"GreaterThan", ">"},
    {"Slash", "/"},        {"QuestionMark", "?"},
};

std::optional<std::string_view> find_key(std::span<const NamedKey> table, std::string_view name) {
    for (const auto& k : table)
        if (k.name == name) return k.key;
    return std::nullopt;
}

std::unexpected<ChordError> failure(std::string text) { return std::unexpected(ChordError{std::move(text)}); }

}  // namespace

// Searches special_keys alone, so a symbol such as "(" has no name here. Carriage return has none
// either, as Return is entered as line feed.
std::optional<std::string_view> named_key(std::string_view key) {
    for (const auto& k : special_keys)
        if (k.key == key) return k.name;
    return std::nullopt;
}

// Modifiers and the key may come in any order. Naming a modifier twice changes nothing, while a
// second key word is an error even when it equals the first.
std::expected<KeyChord, ChordError> parse_chord(std::span<const std::string_view> tokens) {
    KeyChord chord;
    std::optional<std::string_view> key_token;
    bool any_modifier = false;
    for (std::string_view token : tokens) {
        if (token.empty()) continue;
        if (token == "Alt") {
            // Required and optional exclude each other; the two branches check each other's flag,
            // which catches the pair in either order.
            if (chord.alt_optional) return failure("Alt and Alt? cannot be combined");
            chord.alt = true;
        } else if (token == "Alt?") {
            if (chord.alt) return failure("Alt and Alt? cannot be combined");
            chord.alt_optional = true;
        } else if (token == "Shift") {
            if (chord.shift_optional) return failure("Shift and Shift? cannot be combined");
            chord.shift = true;
        } else if (token == "Shift?") {
            if (chord.shift) return failure("Shift and Shift? cannot be combined");
            chord.shift_optional = true;
        } else if (token == "Control") {
            chord.control = true;
        } else if (token == "Meta") {
            chord.meta = true;
        } else {
            // A misspelt modifier lands here as a key word: "Ctrl" followed by "a" fails as two
            // keys.
            if (key_token) return failure("multiple non-modifier keys found");
            key_token = token;
            continue;
        }
        any_modifier = true;
    }
    if (!key_token) {
        // Modifiers without a key are an error, but no words at all give the empty chord, which
        // chord_matches never accepts.
        if (any_modifier) return failure("no key found (only modifiers)");
        return chord;
    }
    const std::string_view token = *key_token;
    if (auto special = find_key(special_keys, token)) {
        chord.key = text::to_lower(*special);
        return chord;
    }
    // A capital is just another way to write the key: "A" gives "a" and doesn't ask for Shift,
    // which needs its own token.
    if (token.size() == 1 && token[0] >= 'A' && token[0] <= 'Z') {
        chord.key = std::string(1, static_cast<char>(token[0] - 'A' + 'a'));
        return chord;
    }
    if (auto symbol = find_key(symbol_keys, token)) {
        // The character may need Shift on one layout and not on another. "Control" and "Plus" give
        // key "+" with Shift optional; "Shift" and "Plus" fail.
        chord.shift_optional = true;
        if (chord.shift)
            return failure(fmt::format(
                "Key bindings involving {} ignore Shift to support different keyboard layouts; remove Shift", token));
        chord.key = *symbol;
        return chord;
    }
    // What is left must be the character itself, counted in grapheme clusters and not bytes, so
    // "é" passes. A symbol written as itself, such as "+", also comes through here and doesn't get
    // the optional Shift that its name brings.
    if (text::grapheme_count(token) != 1)
        return failure(fmt::format("key string must be a single grapheme cluster, got: {}", token));
    const std::string lower = text::to_lower(token);
    // chord_matches compares with lower-cased key text, so a key kept in upper case could never
    // match. ASCII capitals were converted above; this refuses others, such as "É".
    if (lower != token) return failure(fmt::format("key string must be lowercase, use \"{}\" instead", lower));
    chord.key = std::string(token);
    return chord;
}

}  // namespace vantrel::keymap
