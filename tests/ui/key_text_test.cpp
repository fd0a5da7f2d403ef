// Key events in the keymap's terms: the texts of Qt's key codes as the chords write them, and
// the chords of the built-in table matched against presses as the window's scope sees them.
#include "app/keymap/bindings.hpp"
#include "app/ui/window/key_text.hpp"

#include <gtest/gtest.h>

namespace vantrel::ui::window {
namespace {

// Checks the path from a Qt key event to a keymap action in its two halves and then as a whole.
// The first tests turn key codes into chord texts and Qt modifier flags into the held set. The
// last test joins both results and matches them against chords from the parsed bindings, with
// presses that must fire and presses that must not.
TEST(KeyText, NamesKeysAsTheKeymapWritesThem) {
    EXPECT_EQ(key_text(Qt::Key_A), "a");
    EXPECT_EQ(key_text(Qt::Key_Z), "z");
    EXPECT_EQ(key_text(Qt::Key_0), "0");
    EXPECT_EQ(key_text(Qt::Key_5), "5");
    EXPECT_EQ(key_text(Qt::Key_BracketLeft), "[");
    EXPECT_EQ(key_text(Qt::Key_BracketRight), "]");
    EXPECT_EQ(key_text(Qt::Key_BraceLeft), "{");
    EXPECT_EQ(key_text(Qt::Key_BraceRight), "}");
    EXPECT_EQ(key_text(Qt::Key_Backslash), "\\");
    EXPECT_EQ(key_text(Qt::Key_Comma), ",");
    EXPECT_EQ(key_text(Qt::Key_Equal), "=");
    EXPECT_EQ(key_text(Qt::Key_Plus), "+");
    EXPECT_EQ(key_text(Qt::Key_Minus), "-");
    EXPECT_EQ(key_text(Qt::Key_Escape), keymap::keys::escape);
    // Return and the keypad's Enter share one text, so a chord written for one also matches the
    // other.
    EXPECT_EQ(key_text(Qt::Key_Return), keymap::keys::line_feed);
    EXPECT_EQ(key_text(Qt::Key_Enter), keymap::keys::line_feed);
    EXPECT_EQ(key_text(Qt::Key_Backspace), keymap::keys::backspace);
    EXPECT_EQ(key_text(Qt::Key_Delete), keymap::keys::del);
    EXPECT_EQ(key_text(Qt::Key_Space), keymap::keys::space);
    EXPECT_EQ(key_text(Qt::Key_Left), keymap::keys::left_arrow);
    EXPECT_EQ(key_text(Qt::Key_Down), keymap::keys::down_arrow);
    EXPECT_EQ(key_text(Qt::Key_Adiaeresis), "\u00e4");
    EXPECT_EQ(key_text(0x0416), "\u0436");  // Cyrillic Zhe, lower-cased
    // Modifiers alone and keys without a character name nothing.
    EXPECT_EQ(key_text(Qt::Key_Shift), "");
    EXPECT_EQ(key_text(Qt::Key_Control), "");
    EXPECT_EQ(key_text(Qt::Key_F5), "");
    EXPECT_EQ(key_text(Qt::Key_unknown), "");
    // 0xd800 is a UTF-16 surrogate, which is no character by itself, so it must give empty text
    // rather than a broken string.
    EXPECT_EQ(key_text(0xd800), "");
}

// Qt flags keypad presses as a modifier. Dropping that flag lets a keypad key match the same chord
// as its twin on the main block.
TEST(KeyText, HeldModifiersLeaveOutTheKeypad) {
    const auto held = held_modifiers(Qt::ControlModifier | Qt::KeypadModifier | Qt::ShiftModifier);
    EXPECT_TRUE(held.control);
    EXPECT_TRUE(held.shift);
    EXPECT_FALSE(held.alt);
    EXPECT_FALSE(held.meta);
}

struct Press {
    int key;
    Qt::KeyboardModifiers modifiers;
};

// Tries just the first chord bound to the action, so a false result says nothing about further
// chords. The action needs at least one chord, because front() is taken unchecked. The bindings
// are parsed anew on each call, so no state carries over between checks.
bool fires(keymap::Action action, Press press) {
    const keymap::Keymap keymap = keymap::parse_bindings();
    return keymap::chord_matches(keymap.at(action).front(), key_text(press.key), held_modifiers(press.modifiers));
}

TEST(KeyText, TheBuiltInChordsMatchTheirPresses) {
    using A = keymap::Action;
    EXPECT_TRUE(fires(A::Settings, {Qt::Key_Comma, Qt::ControlModifier}));
    // The same press is tried on both actions: the held Shift must tell OpenPhoto from OpenFolder.
    EXPECT_TRUE(fires(A::OpenPhoto, {Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier}));
    EXPECT_FALSE(fires(A::OpenFolder, {Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier}));
    EXPECT_TRUE(fires(A::ShowOriginal, {Qt::Key_Backslash, Qt::NoModifier}));
    // For this chord extra Alt and Shift are tolerated, while Control in the next check is not.
    EXPECT_TRUE(fires(A::ShowOriginal, {Qt::Key_Backslash, Qt::AltModifier | Qt::ShiftModifier}));
    EXPECT_FALSE(fires(A::ShowOriginal, {Qt::Key_Backslash, Qt::ControlModifier}));
    EXPECT_TRUE(fires(A::TurnLeft, {Qt::Key_BracketLeft, Qt::AltModifier}));
    EXPECT_TRUE(fires(A::SofterBrush, {Qt::Key_BraceLeft, Qt::ShiftModifier}));
    EXPECT_TRUE(fires(A::ZoomIn, {Qt::Key_Equal, Qt::ControlModifier}));
    // The keypad flag is dropped before matching, so Control with the keypad's 0 still fits; the
    // next check shows that Control keeps the 0 key from firing NoStars.
    EXPECT_TRUE(fires(A::ZoomFit, {Qt::Key_0, Qt::ControlModifier | Qt::KeypadModifier}));
    EXPECT_FALSE(fires(A::NoStars, {Qt::Key_0, Qt::ControlModifier}));
    EXPECT_TRUE(fires(A::OpenInEditor, {Qt::Key_Enter, Qt::KeypadModifier}));
    // Qt can set the keypad flag on arrow keys too, as it does on macOS, so the arrow must match
    // despite it.
    EXPECT_TRUE(fires(A::PreviousPhoto, {Qt::Key_Left, Qt::KeypadModifier}));
}

}  // namespace
}  // namespace vantrel::ui::window
