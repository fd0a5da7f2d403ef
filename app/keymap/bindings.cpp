/*
 * Holds the built-in shortcut table and turns it into a map from each action to its parsed chords.
 * parse_bindings() passes the table to parse_rows(), which has parse_chord() read the tokens and
 * gives failures to a callback. With invalid_binding() as the callback the first bad chord ends
 * the program, while a callback that returns lets parsing go on. The enum, the name list and the
 * rows have to change together when an action is added.
 */
#include "app/keymap/bindings.hpp"

#include "base/log.hpp"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>

namespace vantrel::keymap {
namespace {

// Indexed by the enum's value, so the names must stand in the order of the enumerators: "Settings"
// is entry 0, "CloseDialog" entry 1.
constexpr std::string_view action_names[] = {
    "Settings", "CloseDialog", "FileInfo", "OpenFolder", "OpenPhoto", "Export", "CopySettings", "PasteSettings",
    "PreviousPhoto", "NextPhoto", "RowUp", "RowDown", "OpenInEditor", "SelectAll",
    "NoStars", "OneStar", "TwoStars", "ThreeStars", "FourStars", "FiveStars", "Pick", "Reject", "Unflag",
    "BackToLibrary", "Undo", "Redo", "EditHistory", "ShowOriginal", "ClippingWarning", "Crop", "SpotRemoval",
    "Masks", "ZoomIn", "ZoomOut", "ZoomFit", "ZoomActual", "WhiteBalancePicker", "ZoomBack",
    "ApplyCrop", "CancelCrop", "FlipCrop", "LockAspect", "TurnLeft", "TurnRight",
    "DeleteSpot", "SpotsDone",
    "SmallerBrush", "LargerBrush", "SofterBrush", "HarderBrush", "MaskOverlay", "Deselect", "MasksDone",
};
// Catches a missing or an extra name at compile time, but not two names in the wrong order.
static_assert(std::size(action_names) == action_count);

using A = Action;

// The unused second slot holds empty tokens; a count of 1 keeps default_chords() from handing it
// out.
constexpr BindingRow one(std::string_view section, std::string_view description, Action action, ChordTokens chord) {
    return BindingRow{section, description, action, 1, {chord, ChordTokens{}}};
}
// Both chords are handed out in the order given, so ZoomIn has Control+Equals first and
// Control+Plus second.
constexpr BindingRow two(std::string_view section, std::string_view description, Action action, ChordTokens first,
                         ChordTokens second) {
    return BindingRow{section, description, action, 2, {first, second}};
}

}  // namespace

// The action must be one of the enumerators, because its value is used as the index without a
// check.
std::string_view action_name(Action action) { return action_names[static_cast<std::size_t>(action)]; }

// Row order is free, since parse_rows() goes by each row's action and not its position. One chord
// may serve several actions: Escape stands for CloseDialog, BackToLibrary, CancelCrop, SpotsDone,
// Deselect and MasksDone, so the map alone can't tell which of them a key press means. Too many
// rows don't compile, but a missing one leaves a zeroed row at the end: its action is Settings
// with no chords, and it would replace the real Settings entry with an empty list.
const std::array<BindingRow, action_count> DEFAULT_BINDINGS = {{
    one("GENERAL", "Settings", A::Settings, {"Control", "Comma"}),
    one("GENERAL", "Close the dialog", A::CloseDialog, {"Escape"}),
    one("GENERAL", "File info", A::FileInfo, {"Control", "I"}),
    one("GENERAL", "Open a folder", A::OpenFolder, {"Control", "O"}),
    one("GENERAL", "Open a photo", A::OpenPhoto, {"Control", "Shift", "O"}),
    one("GENERAL", "Export the photo, or the selected photos", A::Export, {"Control", "E"}),
    one("GENERAL", "Copy the settings", A::CopySettings, {"Control", "Shift", "C"}),
    one("GENERAL", "Paste the settings (onto the selected photos)", A::PasteSettings, {"Control", "Shift", "V"}),
    one("LIBRARY", "Previous photo (also in the editor)", A::PreviousPhoto, {"LeftArrow"}),
    one("LIBRARY", "Next photo (also in the editor)", A::NextPhoto, {"RightArrow"}),
    one("LIBRARY", "A row up", A::RowUp, {"UpArrow"}),
    one("LIBRARY", "A row down", A::RowDown, {"DownArrow"}),
    two("LIBRARY", "Open in the editor", A::OpenInEditor, {"Return"}, {"E"}),
    one("LIBRARY", "Select every photo shown", A::SelectAll, {"Control", "A"}),
    one("RATING", "No stars", A::NoStars, {"Digit0"}),
    one("RATING", "\u2605", A::OneStar, {"Digit1"}),
    one("RATING", "\u2605\u2605", A::TwoStars, {"Digit2"}),
    one("RATING", "\u2605\u2605\u2605", A::ThreeStars, {"Digit3"}),
    one("RATING", "\u2605\u2605\u2605\u2605", A::FourStars, {"Digit4"}),
    one("RATING", "\u2605\u2605\u2605\u2605\u2605", A::FiveStars, {"Digit5"}),
    one("RATING", "Pick", A::Pick, {"P"}),
    one("RATING", "Reject", A::Reject, {"X"}),
    one("RATING", "Remove the flag", A::Unflag, {"U"}),
    two("EDITOR", "Back to the library", A::BackToLibrary, {"G"}, {"Escape"}),
    one("EDITOR", "Undo", A::Undo, {"Control", "Z"}),
    two("EDITOR", "Redo", A::Redo, {"Control", "Shift", "Z"}, {"Control", "Y"}),
    one("EDITOR", "Edit history", A::EditHistory, {"Control", "Shift", "H"}),
    one("EDITOR", "Show the original (tap to switch, hold to look)", A::ShowOriginal, {"Shift?", "Alt?", "\\"}),
    one("EDITOR", "Show clipped highlights and shadows", A::ClippingWarning, {"J"}),
    one("EDITOR", "Crop & straighten", A::Crop, {"R"}),
    one("EDITOR", "Spot removal", A::SpotRemoval, {"Q"}),
    one("EDITOR", "Masks", A::Masks, {"M"}),
    two("EDITOR", "Zoom in", A::ZoomIn, {"Control", "Equals"}, {"Control", "Plus"}),
    one("EDITOR", "Zoom out", A::ZoomOut, {"Control", "HyphenMinus"}),
    one("EDITOR", "Fit", A::ZoomFit, {"Control", "Digit0"}),
    one("EDITOR", "Actual size (100 %)", A::ZoomActual, {"Control", "Digit1"}),
    one("EDITOR", "Pick the white balance (click something grey)", A::WhiteBalancePicker, {"W"}),
    one("EDITOR", "Fit, and back to where you were zoomed in", A::ZoomBack, {"Space"}),
    one("CROPPING", "Apply", A::ApplyCrop, {"Return"}),
    one("CROPPING", "Cancel", A::CancelCrop, {"Escape"}),
    one("CROPPING", "Portrait / landscape", A::FlipCrop, {"X"}),
    one("CROPPING", "Lock the aspect ratio", A::LockAspect, {"A"}),
    one("CROPPING", "Turn left by 90\u00b0", A::TurnLeft, {"Alt?", "["}),
    one("CROPPING", "Turn right by 90\u00b0", A::TurnRight, {"Alt?", "]"}),
    two("SPOT REMOVAL", "Delete the selected spot", A::DeleteSpot, {"Backspace"}, {"Delete"}),
    two("SPOT REMOVAL", "Done", A::SpotsDone, {"Return"}, {"Escape"}),
    one("MASKS", "Smaller brush (also spots)", A::SmallerBrush, {"Alt?", "["}),
    one("MASKS", "Larger brush (also spots)", A::LargerBrush, {"Alt?", "]"}),
    one("MASKS", "Softer brush (also spots)", A::SofterBrush, {"Shift?", "Alt?", "{"}),
    one("MASKS", "Harder brush (also spots)", A::HarderBrush, {"Shift?", "Alt?", "}"}),
    one("MASKS", "Show the selected mask in red", A::MaskOverlay, {"O"}),
    one("MASKS", "Deselect the mask, or stop picking a colour", A::Deselect, {"Escape"}),
    one("MASKS", "Done (nothing selected)", A::MasksDone, {"Escape"}),
}};

// An action without a row in the span gets no entry in the map, so a partial table gives a partial
// keymap.
Keymap parse_rows(std::span<const BindingRow> rows, void (*on_error)(Action, const ChordError&)) {
    Keymap keymap;
    keymap.reserve(action_count);
    for (const BindingRow& row : rows) {
        std::vector<KeyChord> chords;
        // default_chords() covers only the first chord_count slots, so empty second slots never
        // reach the parser.
        for (const ChordTokens& tokens : row.default_chords()) {
            auto chord = parse_chord(tokens);
            if (!chord) {
                // Called once for each chord that fails. If it returns, that chord is left out and
                // the rest are still read: a row whose first chord is bad keeps its second.
                on_error(row.action, chord.error());
                continue;
            }
            chords.push_back(std::move(*chord));
        }
        // The entry is written even when every chord failed, leaving an empty list. A later row
        // for the same action replaces the list and doesn't add to it.
        keymap[row.action] = std::move(chords);
    }
    return keymap;
}

// invalid_binding() doesn't return, so a keymap that comes back from here holds every chord of the
// table.
Keymap parse_bindings() { return parse_rows(DEFAULT_BINDINGS, invalid_binding); }

void invalid_binding(Action action, const ChordError& error) {
    // Built once so that the log and stderr carry the same text, such as "default keys of ZoomIn:
    // " followed by the parser's own.
    const std::string message = fmt::format("default keys of {}: {}", action_name(action), error.text);
    base::log::error("vantrel::keymap", "{}", message);
    std::fprintf(stderr, "%s\n", message.c_str());
    // abort() runs no destructors or exit handlers, so the message has to be out before this line.
    std::abort();
}

}  // namespace vantrel::keymap
