#pragma once
// The built-in keyboard shortcuts: 53 actions, each with its section and description on the
// keyboard page and one or two default chords written as tokens. There is no user keymap.
#include "app/keymap/key_chord.hpp"
#include "app/keymap/parse.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vantrel::keymap {

enum class Action : std::uint8_t {
    Settings, CloseDialog, FileInfo, OpenFolder, OpenPhoto, Export, CopySettings, PasteSettings,
    PreviousPhoto, NextPhoto, RowUp, RowDown, OpenInEditor, SelectAll,
    NoStars, OneStar, TwoStars, ThreeStars, FourStars, FiveStars, Pick, Reject, Unflag,
    BackToLibrary, Undo, Redo, EditHistory, ShowOriginal, ClippingWarning, Crop, SpotRemoval, Masks,
    ZoomIn, ZoomOut, ZoomFit, ZoomActual, WhiteBalancePicker, ZoomBack,
    ApplyCrop, CancelCrop, FlipCrop, LockAspect, TurnLeft, TurnRight,
    DeleteSpot, SpotsDone,
    SmallerBrush, LargerBrush, SofterBrush, HarderBrush, MaskOverlay, Deselect, MasksDone,
};

inline constexpr std::size_t action_count = 53;

// The action's name as messages print it ("ZoomIn").
std::string_view action_name(Action action);

// One chord as written in the table; empty tokens are skipped.
using ChordTokens = std::array<std::string_view, 4>;

struct BindingRow {
    std::string_view section;
    std::string_view description;
    Action action;
    std::size_t chord_count;
    std::array<ChordTokens, 2> chords;

    std::span<const ChordTokens> default_chords() const { return {chords.data(), chord_count}; }
};

extern const std::array<BindingRow, action_count> DEFAULT_BINDINGS;

// The parsed table: each action's chords in table order.
using Keymap = std::unordered_map<Action, std::vector<KeyChord>>;

// Parses every row; a chord that fails its checks stops the program (invalid_binding).
Keymap parse_bindings();
// Parses the given rows, handing the first failure to `on_error` (the tests' seam).
Keymap parse_rows(std::span<const BindingRow> rows, void (*on_error)(Action, const ChordError&));

// A faulty built-in table is a broken invariant: logs and stops the program with
// "default keys of {}: {}".
[[noreturn]] void invalid_binding(Action action, const ChordError& error);

}  // namespace vantrel::keymap
