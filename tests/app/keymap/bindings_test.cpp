/*
 * Checks the default key bindings from the table to the texts and matches made from it.
 * parse_bindings turns DEFAULT_BINDINGS into a Keymap, which holds a list of chords for each
 * action. The tests then pass that map to the functions that make labels, keyboard page rows, menu
 * entries, tooltips and published chords, and match key presses against its chords. Several
 * expected values are counts or positions, so adding, removing or moving a binding means updating
 * more than one test.
 */
#include "app/keymap/bindings.hpp"
#include "app/keymap/publish.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace vantrel;
using namespace vantrel::keymap;

TEST(Bindings, TheTableHasEveryActionOnceInIdOrder) {
    std::set<std::string_view> names;
    std::set<std::string_view> descriptions;
    for (std::size_t i = 0; i < DEFAULT_BINDINGS.size(); ++i) {
        const BindingRow& row = DEFAULT_BINDINGS[i];
        // A row's position equals the number of its action, so code may index the table by action.
        // Adding an action in the middle of the enum means adding its row at the same place.
        EXPECT_EQ(static_cast<std::size_t>(row.action), i);
        EXPECT_TRUE(names.insert(action_name(row.action)).second) << action_name(row.action);
        descriptions.insert(row.description);
        // Other tests take the first chord of an action without asking whether there is one.
        EXPECT_GE(row.chord_count, 1u);
    }
    EXPECT_EQ(names.size(), 53u);
    EXPECT_EQ(action_name(Action::ZoomIn), "ZoomIn");
    EXPECT_EQ(action_name(Action::MasksDone), "MasksDone");
}

TEST(Bindings, EveryDefaultChordParses) {
    for (const BindingRow& row : DEFAULT_BINDINGS)
        for (const ChordTokens& tokens : row.default_chords())
            EXPECT_TRUE(parse_chord(tokens)) << action_name(row.action);
    const Keymap keymap = parse_bindings();
    // The map has one entry per action, so two rows for the same action would make it smaller than
    // the table.
    EXPECT_EQ(keymap.size(), 53u);
}

// Only the chords the table means to share are shared.
TEST(Bindings, SharedChordsAreExactlyTheIntendedOnes) {
    const Keymap keymap = parse_bindings();
    std::map<std::string, std::set<std::string_view>> by_chord;
    // Each chord is flattened to a string, its key followed by a letter per modifier: Ctrl+Y
    // becomes "yC". Optional modifiers get lower-case letters, so a chord that tolerates Shift is
    // not taken for one that requires it.
    for (const auto& [action, chords] : keymap)
        for (const KeyChord& c : chords)
            by_chord[c.key + (c.control ? "C" : "") + (c.shift ? "S" : "") + (c.alt ? "A" : "") + (c.meta ? "M" : "") +
                     (c.shift_optional ? "s" : "") + (c.alt_optional ? "a" : "")]
                .insert(action_name(action));
    // Only the groups of actions are kept, not the chords, so two chords shared by the same group
    // count once. SpotsDone appears in two groups because both Return and Esc trigger it.
    std::set<std::set<std::string_view>> shared;
    for (const auto& [chord, actions] : by_chord)
        if (actions.size() > 1) shared.insert(actions);
    const std::set<std::set<std::string_view>> expected = {
        {"CloseDialog", "BackToLibrary", "CancelCrop", "SpotsDone", "Deselect", "MasksDone"},
        {"OpenInEditor", "ApplyCrop", "SpotsDone"},
        {"Reject", "FlipCrop"},
        {"TurnLeft", "SmallerBrush"},
        {"TurnRight", "LargerBrush"},
    };
    EXPECT_EQ(shared, expected);
}

TEST(Bindings, ChordLabels) {
    const Keymap keymap = parse_bindings();
    // Both lookups use at(), so a missing action or chord throws instead of reading past the end.
    auto label = [&](Action a, std::size_t i) { return chord_label(keymap.at(a).at(i)); };
    EXPECT_EQ(label(Action::Redo, 0), "Ctrl+Shift+Z");
    EXPECT_EQ(label(Action::Redo, 1), "Ctrl+Y");
    EXPECT_EQ(label(Action::ZoomIn, 0), "Ctrl+=");
    // The first plus joins the modifier to the key and the second is the key itself.
    EXPECT_EQ(label(Action::ZoomIn, 1), "Ctrl++");
    EXPECT_EQ(label(Action::Settings, 0), "Ctrl+,");
    EXPECT_EQ(label(Action::ShowOriginal, 0), "\\");
    EXPECT_EQ(label(Action::TurnLeft, 0), "[");
    EXPECT_EQ(label(Action::PreviousPhoto, 0), "\u2190");
    EXPECT_EQ(label(Action::NextPhoto, 0), "\u2192");
    EXPECT_EQ(label(Action::RowUp, 0), "\u2191");
    EXPECT_EQ(label(Action::RowDown, 0), "\u2193");
    EXPECT_EQ(label(Action::CloseDialog, 0), "Esc");
    EXPECT_EQ(label(Action::OpenInEditor, 0), "Return");
    EXPECT_EQ(label(Action::ZoomBack, 0), "Space");
    EXPECT_EQ(label(Action::Pick, 0), "P");
    EXPECT_EQ(chord_label(KeyChord{}), "");
    EXPECT_EQ(chord_label(KeyChord{"\t"}), "Tab");
    EXPECT_EQ(chord_label(KeyChord{"\r"}), "Return");
    // The letter is put in upper case beyond ASCII too, é becoming É. The true in the fifth place
    // adds nothing to the label.
    EXPECT_EQ(chord_label(KeyChord{"\u00e9", true, false, false, true}), "Alt+\u00c9");
}

// The whole table as the keyboard page shows it: section, label and every chord's text.
TEST(Bindings, TheTableAsTheKeyboardPageShowsIt) {
    struct Shown {
        std::string_view section, label, chords;
    };
    // Rows are compared by position, so this list must follow the order of the actions. A changed
    // label, section or default key has to be changed here as well.
    constexpr Shown expected[] = {
        {"GENERAL", "Settings", "Ctrl+,"},
        {"GENERAL", "Close the dialog", "Esc"},
        {"GENERAL", "File info", "Ctrl+I"},
        {"GENERAL", "Open a folder", "Ctrl+O"},
        {"GENERAL", "Open a photo", "Ctrl+Shift+O"},
        {"GENERAL", "Export the photo, or the selected photos", "Ctrl+E"},
        {"GENERAL", "Copy the settings", "Ctrl+Shift+C"},
        {"GENERAL", "Paste the settings (onto the selected photos)", "Ctrl+Shift+V"},
        {"LIBRARY", "Previous photo (also in the editor)", "\u2190"},
        {"LIBRARY", "Next photo (also in the editor)", "\u2192"},
        {"LIBRARY", "A row up", "\u2191"},
        {"LIBRARY", "A row down", "\u2193"},
        {"LIBRARY", "Open in the editor", "Return / E"},
        {"LIBRARY", "Select every photo shown", "Ctrl+A"},
        {"RATING", "No stars", "0"},
        {"RATING", "\u2605", "1"},
        {"RATING", "\u2605\u2605", "2"},
        {"RATING", "\u2605\u2605\u2605", "3"},
        {"RATING", "\u2605\u2605\u2605\u2605", "4"},
        {"RATING", "\u2605\u2605\u2605\u2605\u2605", "5"},
        {"RATING", "Pick", "P"},
        {"RATING", "Reject", "X"},
        {"RATING", "Remove the flag", "U"},
        {"EDITOR", "Back to the library", "G / Esc"},
        {"EDITOR", "Undo", "Ctrl+Z"},
        {"EDITOR", "Redo", "Ctrl+Shift+Z / Ctrl+Y"},
        {"EDITOR", "Edit history", "Ctrl+Shift+H"},
        {"EDITOR", "Show the original (tap to switch, hold to look)", "\\"},
        {"EDITOR", "Show clipped highlights and shadows", "J"},
        {"EDITOR", "Crop & straighten", "R"},
        {"EDITOR", "Spot removal", "Q"},
        {"EDITOR", "Masks", "M"},
        {"EDITOR", "Zoom in", "Ctrl+= / Ctrl++"},
        {"EDITOR", "Zoom out", "Ctrl+-"},
        {"EDITOR", "Fit", "Ctrl+0"},
        {"EDITOR", "Actual size (100 %)", "Ctrl+1"},
        {"EDITOR", "Pick the white balance (click something grey)", "W"},
        {"EDITOR", "Fit, and back to where you were zoomed in", "Space"},
        {"CROPPING", "Apply", "Return"},
        {"CROPPING", "Cancel", "Esc"},
        {"CROPPING", "Portrait / landscape", "X"},
        {"CROPPING", "Lock the aspect ratio", "A"},
        {"CROPPING", "Turn left by 90\u00b0", "["},
        {"CROPPING", "Turn right by 90\u00b0", "]"},
        {"SPOT REMOVAL", "Delete the selected spot", "Backspace / Delete"},
        {"SPOT REMOVAL", "Done", "Return / Esc"},
        {"MASKS", "Smaller brush (also spots)", "["},
        {"MASKS", "Larger brush (also spots)", "]"},
        {"MASKS", "Softer brush (also spots)", "{"},
        {"MASKS", "Harder brush (also spots)", "}"},
        {"MASKS", "Show the selected mask in red", "O"},
        {"MASKS", "Deselect the mask, or stop picking a colour", "Esc"},
        {"MASKS", "Done (nothing selected)", "Esc"},
    };
    // The loop below indexes this list up to action_count; a missing or extra row stops the build
    // instead of reading out of bounds.
    static_assert(std::size(expected) == action_count);
    const Keymap keymap = parse_bindings();
    for (std::size_t i = 0; i < action_count; ++i) {
        const BindingRow& row = DEFAULT_BINDINGS[i];
        std::string chords;
        // The separator goes in only once there is text before it, so one chord gives "Esc" and
        // two give "Return / E".
        for (const KeyChord& chord : keymap.at(row.action)) chords += (chords.empty() ? "" : " / ") + chord_label(chord);
        EXPECT_EQ(row.section, expected[i].section) << i;
        EXPECT_EQ(row.description, expected[i].label) << i;
        EXPECT_EQ(chords, expected[i].chords) << action_name(row.action);
    }
}

// Keys without a visible character show by name; a chord without a key shows nothing at all.
TEST(Bindings, InvisibleKeysAndEmptyChords) {
    EXPECT_EQ(chord_label(KeyChord{std::string(keys::backspace)}), "Backspace");
    EXPECT_EQ(chord_label(KeyChord{std::string(keys::del), false, true}), "Ctrl+Delete");
    // This character lies in Unicode's private use area and has no standard glyph, so the label
    // has to come from a name.
    EXPECT_EQ(chord_label(KeyChord{"\uE020"}), "F1");
    // Without a key the modifiers are dropped too, rather than leaving a label that ends in a
    // plus.
    EXPECT_EQ(chord_label(KeyChord{"", true, true, true}), "");
}

TEST(Bindings, KeyboardPageRows) {
    const auto rows = keyboard_rows(parse_bindings());
    // 53 actions plus 7 section headings. The assertion ends the test on a mismatch, before the
    // rows are indexed.
    ASSERT_EQ(rows.size(), 60u);
    EXPECT_EQ(rows[0], (KeyboardRow{"", "GENERAL", {}}));
    EXPECT_EQ(rows[1], (KeyboardRow{"Settings", "", {"Ctrl+,"}}));
    std::size_t sections = 0;
    // A heading row is the kind with an empty description, and each comparison adds 0 or 1 to the
    // sum.
    for (const auto& r : rows) sections += r.description.empty();
    EXPECT_EQ(sections, 7u);
    const auto redo = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.description == "Redo"; });
    // This must stop the test when nothing is found, since the next line dereferences the
    // iterator.
    ASSERT_NE(redo, rows.end());
    EXPECT_EQ(redo->shortcuts, (std::vector<std::string>{"Ctrl+Shift+Z", "Ctrl+Y"}));
    EXPECT_EQ(rows.back(), (KeyboardRow{"Done (nothing selected)", "", {"Esc"}}));
}

TEST(Bindings, MenuEntries) {
    const auto entries = menu_entries(parse_bindings());
    ASSERT_EQ(entries.size(), 29u);
    // Building the map drops repeated actions, so an unchanged size of 29 shows that no action has
    // two entries.
    std::map<Action, MenuEntryText> by_action(entries.begin(), entries.end());
    EXPECT_EQ(by_action.size(), 29u);
    // Menu texts leave out the bracketed remark: the table says "Paste the settings (onto the
    // selected photos)". For a missing action, operator[] adds an empty entry, and the comparison
    // then fails.
    EXPECT_EQ(by_action[Action::PasteSettings], (MenuEntryText{"Ctrl+Shift+V", "Paste the settings"}));
    EXPECT_EQ(by_action[Action::ZoomActual], (MenuEntryText{"Ctrl+1", "Actual size"}));
    EXPECT_EQ(by_action[Action::ShowOriginal], (MenuEntryText{"\\", "Show the original"}));
    EXPECT_EQ(by_action[Action::TurnLeft], (MenuEntryText{"[", "Turn left by 90\u00b0"}));
    EXPECT_EQ(entries.front().first, Action::Settings);
}

// Tooltips keep the whole description and show only the first of two chords.
TEST(Bindings, TooltipTexts) {
    const Keymap keymap = parse_bindings();
    EXPECT_EQ(tooltip_text(keymap, Action::Export), (MenuEntryText{"Ctrl+E", "Export the photo, or the selected photos"}));
    EXPECT_EQ(tooltip_text(keymap, Action::Redo), (MenuEntryText{"Ctrl+Shift+Z", "Redo"}));
    EXPECT_EQ(tooltip_text(keymap, Action::Settings), (MenuEntryText{"Ctrl+,", "Settings"}));
    EXPECT_EQ(tooltip_text(keymap, Action::Pick), (MenuEntryText{"P", "Pick"}));
    // The description does not come from the keymap: with an empty one the tooltip keeps its text
    // and only the shortcut is blank.
    EXPECT_EQ(tooltip_text(Keymap{}, Action::EditHistory), (MenuEntryText{"", "Edit history"}));
}

TEST(Bindings, SecondChordsArePublishedForSixActions) {
    const auto published = published_chords(parse_bindings());
    ASSERT_EQ(published.size(), 53u);
    std::set<std::string_view> with_second;
    for (const auto& p : published)
        if (p.second) with_second.insert(action_name(p.action));
    EXPECT_EQ(with_second, (std::set<std::string_view>{"OpenInEditor", "BackToLibrary", "Redo", "ZoomIn",
                                                        "DeleteSpot", "SpotsDone"}));
    // The published list is indexed by the action's number, like the table. The key is stored in
    // lower case although its label reads Ctrl+Y.
    EXPECT_EQ(published[static_cast<std::size_t>(Action::Redo)].second->key, "y");
}

// GoogleTest runs suites whose names end in DeathTest before the others. The statement runs in a
// child process, so its end does not take the other tests with it.
TEST(BindingsDeathTest, AFaultyRowStopsTheProgram) {
    // The row is faulty because it combines Shift with Plus. The count of 1 covers the one chord
    // that is filled in.
    constexpr BindingRow faulty[] = {
        BindingRow{"EDITOR", "Zoom in", Action::ZoomIn, 1, {ChordTokens{"Control", "Shift", "Plus"}, ChordTokens{}}}};
    // The expected text is matched against the child's error output. It names the action first, so
    // a bad row can be found in the table.
    EXPECT_DEATH(parse_rows(faulty, invalid_binding),
                 "default keys of ZoomIn: Key bindings involving Plus ignore Shift to support different keyboard "
                 "layouts; remove Shift");
}

}  // namespace

namespace {

using namespace vantrel::keymap;

TEST(Bindings, MatchingKeyPresses) {
    const Keymap keymap = parse_bindings();
    const KeyChord& undo = keymap.at(Action::Undo)[0];
    const KeyChord& redo = keymap.at(Action::Redo)[0];
    EXPECT_TRUE(chord_matches(undo, "z", {.control = true}));
    // The case of a letter is ignored while Shift is up, as happens with Caps Lock on.
    EXPECT_TRUE(chord_matches(undo, "Z", {.control = true}));
    // Shift itself must agree with the chord, otherwise Ctrl+Shift+Z would trigger both undo and
    // redo.
    EXPECT_FALSE(chord_matches(undo, "Z", {.control = true, .shift = true}));
    EXPECT_TRUE(chord_matches(redo, "Z", {.control = true, .shift = true}));
    EXPECT_FALSE(chord_matches(redo, "z", {.control = true}));
    EXPECT_FALSE(chord_matches(undo, "z", {}));
    // An extra modifier that the chord does not name also prevents a match.
    EXPECT_FALSE(chord_matches(undo, "z", {.control = true, .meta = true}));
    // Keyboard layouts differ in whether a brace needs Shift, Alt or neither, so this chord
    // accepts all three presses below. Control is not optional and still rules the press out.
    const KeyChord& softer = keymap.at(Action::SofterBrush)[0];
    EXPECT_TRUE(chord_matches(softer, "{", {}));
    EXPECT_TRUE(chord_matches(softer, "{", {.alt = true, .shift = true}));
    EXPECT_TRUE(chord_matches(softer, "{", {.shift = true}));
    EXPECT_FALSE(chord_matches(softer, "{", {.control = true}));
    // The two empty keys are equal, yet a chord without a key must not match, or an unassigned one
    // would react to presses that carry no text.
    EXPECT_FALSE(chord_matches(KeyChord{}, "", {}));
}

}  // namespace
