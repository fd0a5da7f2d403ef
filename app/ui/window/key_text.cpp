#include "app/ui/window/key_text.hpp"

#include <QChar>
#include <QString>

#include <string_view>

namespace vantrel::ui::window {
namespace {

struct NamedKey {
    int qt_key;
    std::string_view text;
};

// The keys that have a name in the keymap rather than a character.
constexpr NamedKey named_keys[] = {
    {Qt::Key_Escape, keymap::keys::escape},       {Qt::Key_Return, keymap::keys::line_feed},
    {Qt::Key_Enter, keymap::keys::line_feed},     {Qt::Key_Backspace, keymap::keys::backspace},
    {Qt::Key_Delete, keymap::keys::del},          {Qt::Key_Tab, keymap::keys::tab},
    {Qt::Key_Backtab, keymap::keys::backtab},     {Qt::Key_Space, keymap::keys::space},
    {Qt::Key_Up, keymap::keys::up_arrow},         {Qt::Key_Down, keymap::keys::down_arrow},
    {Qt::Key_Left, keymap::keys::left_arrow},     {Qt::Key_Right, keymap::keys::right_arrow},
};

}  // namespace

std::string key_text(int qt_key) {
    for (const NamedKey& named : named_keys)
        if (named.qt_key == qt_key) return std::string(named.text);
    if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return std::string(1, static_cast<char>('a' + (qt_key - Qt::Key_A)));
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return std::string(1, static_cast<char>('0' + (qt_key - Qt::Key_0)));
    // Printable keys: Qt's code is the character's own (upper case for letters); codes from
    // 0x01000000 on are named keys without a character.
    const bool surrogate = qt_key >= 0xd800 && qt_key <= 0xdfff;
    if (qt_key > 0x20 && qt_key < 0x110000 && !surrogate) {
        const char32_t character = static_cast<char32_t>(qt_key);
        return QString::fromUcs4(&character, 1).toLower().toStdString();
    }
    return {};
}

keymap::HeldModifiers held_modifiers(Qt::KeyboardModifiers modifiers) {
    return keymap::HeldModifiers{
        .alt = modifiers.testFlag(Qt::AltModifier),
        .control = modifiers.testFlag(Qt::ControlModifier),
        .shift = modifiers.testFlag(Qt::ShiftModifier),
        .meta = modifiers.testFlag(Qt::MetaModifier),
    };
}

}  // namespace vantrel::ui::window
