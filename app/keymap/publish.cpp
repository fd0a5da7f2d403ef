/*
 * Turns the parsed key map into what the UI shows: chord labels, the chords published per action,
 * the keyboard page's rows, menu texts and tooltips. Descriptions and sections come from
 * DEFAULT_BINDINGS, the chords from the keymap passed in; an action without chords yields empty
 * texts or an empty chord, not an error. A separate function decides whether a key press fits one
 * chord.
 */
#include "app/keymap/publish.hpp"

#include "app/text/unicode_text.hpp"

#include <algorithm>

namespace vantrel::keymap {
namespace {

// Indexes by the enum's value, so the table has to hold its rows in the order of Action; a row out
// of place would give another action's description.
const BindingRow& row_of(Action action) { return DEFAULT_BINDINGS[static_cast<std::size_t>(action)]; }

// The static empty vector lets a missing action return a reference that outlives the call.
const std::vector<KeyChord>& chords_of(const Keymap& keymap, Action action) {
    static const std::vector<KeyChord> none;
    auto it = keymap.find(action);
    return it == keymap.end() ? none : it->second;
}

// The special cases come before named_key because some labels differ from the table's names, "Esc"
// against "Escape" for one, and because carriage return has no name there.
std::string key_label(std::string_view key) {
    if (key == keys::tab) return "Tab";
    if (key == keys::line_feed || key == keys::carriage_return) return "Return";
    if (key == keys::escape) return "Esc";
    if (key == keys::space) return "Space";
    if (key == keys::up_arrow) return "\u2191";
    if (key == keys::down_arrow) return "\u2193";
    if (key == keys::left_arrow) return "\u2190";
    if (key == keys::right_arrow) return "\u2192";
    // Keys without a visible character (Backspace, Delete, F1…) show by name.
    if (auto name = named_key(key)) return std::string(*name);
    return text::to_upper(key);
}

constexpr Action second_chord_actions[] = {Action::OpenInEditor, Action::BackToLibrary, Action::Redo,
                                           Action::ZoomIn,       Action::DeleteSpot,    Action::SpotsDone};

}  // namespace

// Required Control and Shift with key "z" give "Ctrl+Shift+Z". An optional Shift isn't shown:
// Control with "+" reads "Ctrl++".
std::string chord_label(const KeyChord& chord) {
    // No key, nothing to press: the modifiers alone aren't shown either.
    if (chord.key.empty()) return {};
    std::string out;
    auto add = [&](std::string_view part) {
        if (!out.empty()) out += joiner;
        out += part;
    };
    if (chord.control) add(control_label);
    if (chord.alt) add("Alt");
    if (chord.shift) add(shift_label);
    add(key_label(chord.key));
    return out;
}

const std::array<Action, 29> MENU_ACTIONS = {
    Action::Settings,      Action::OpenFolder,      Action::FileInfo,    Action::Export,     Action::CopySettings,
    Action::PasteSettings, Action::PreviousPhoto,   Action::NextPhoto,   Action::Undo,       Action::Redo,
    Action::EditHistory,   Action::ShowOriginal,    Action::ClippingWarning, Action::Crop,   Action::SpotRemoval,
    Action::Masks,         Action::MaskOverlay,     Action::ZoomIn,      Action::ZoomOut,    Action::ZoomFit,
    Action::ZoomActual,    Action::LockAspect,      Action::FlipCrop,    Action::TurnLeft,   Action::TurnRight,
    Action::Pick,          Action::Reject,          Action::CloseDialog, Action::WhiteBalancePicker,
};

std::vector<PublishedChords> published_chords(const Keymap& keymap) {
    std::vector<PublishedChords> out;
    for (const BindingRow& row : DEFAULT_BINDINGS) {
        const auto& chords = chords_of(keymap, row.action);
        PublishedChords p{row.action, chords.empty() ? KeyChord{} : chords[0], std::nullopt};
        const bool has_second = std::find(std::begin(second_chord_actions), std::end(second_chord_actions),
                                          row.action) != std::end(second_chord_actions);
        // An empty second chord means that the action has the property but no chord for it;
        // nullopt means that it has no such property. Third and later chords aren't published
        // here, though keyboard_rows lists them.
        if (has_second) p.second = chords.size() > 1 ? chords[1] : KeyChord{};
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<KeyboardRow> keyboard_rows(const Keymap& keymap) {
    std::vector<KeyboardRow> rows;
    std::string_view section;
    for (const BindingRow& row : DEFAULT_BINDINGS) {
        // Compares with the row before only, so the table must keep a section's rows together, or
        // its heading would appear twice.
        if (row.section != section) {
            section = row.section;
            rows.push_back(KeyboardRow{{}, std::string(section), {}});
        }
        KeyboardRow action{std::string(row.description), {}, {}};
        for (const KeyChord& chord : chords_of(keymap, row.action)) action.shortcuts.push_back(chord_label(chord));
        rows.push_back(std::move(action));
    }
    return rows;
}

std::vector<std::pair<Action, MenuEntryText>> menu_entries(const Keymap& keymap) {
    std::vector<std::pair<Action, MenuEntryText>> out;
    for (Action action : MENU_ACTIONS) {
        const std::string_view description = row_of(action).description;
        // Without " (" this is npos and substr keeps the whole text; "Crop (toggle)" would become
        // "Crop".
        const auto cut = description.find(" (");
        const auto& chords = chords_of(keymap, action);
        out.emplace_back(action, MenuEntryText{chords.empty() ? std::string() : chord_label(chords[0]),
                                               std::string(description.substr(0, cut))});
    }
    return out;
}

MenuEntryText tooltip_text(const Keymap& keymap, Action action) {
    const auto& chords = chords_of(keymap, action);
    return {chords.empty() ? std::string() : chord_label(chords[0]), std::string(row_of(action).description)};
}

}  // namespace vantrel::keymap

namespace vantrel::keymap {

bool chord_matches(const KeyChord& chord, std::string_view key_text, const HeldModifiers& held) {
    // An empty chord is refused first, or a key press without text would match it. Lower-casing
    // makes the "Z" typed with Shift equal to key "z"; Shift itself is judged below.
    if (chord.key.empty() || text::to_lower(key_text) != chord.key) return false;
    // A held modifier must be required or optional; one not held must not be required. Control+Z
    // thus doesn't fire while Shift is held too, unless the chord marks Shift optional.
    auto fits = [](bool required, bool optional, bool is_held) { return is_held ? required || optional : !required; };
    return fits(chord.control, false, held.control) && fits(chord.meta, false, held.meta) &&
           fits(chord.shift, chord.shift_optional, held.shift) && fits(chord.alt, chord.alt_optional, held.alt);
}

}  // namespace vantrel::keymap
