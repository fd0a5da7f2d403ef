#pragma once
// One keyboard shortcut of the window: a chord, whether it is live now, and what it does. It
// draws nothing and takes no space; the enclosing KeyBindingScope matches key presses against
// its bindings in the order they are declared.
#include "app/ui/globals/key_chord_value.hpp"
#include "app/ui/globals/property.hpp"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui {

class KeyBinding : public QObject {
    Q_OBJECT
    QML_ELEMENT

    VANTREL_UI_PROPERTY(globals::KeyChordValue, keys)
    VANTREL_UI_PROPERTY(bool, enabled, true)
    // False: a press that the keyboard repeats while the key is held is taken and does nothing
    // (the hold-to-look key acts once per real press).
    VANTREL_UI_PROPERTY(bool, auto_repeat, true)

public:
    using QObject::QObject;

Q_SIGNALS:
    void activated();
};

}  // namespace vantrel::ui
