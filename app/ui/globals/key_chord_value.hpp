#pragma once
// A key chord as the UI's key bindings read it: the key (one character, lower case, or a
// named key's code) and which modifiers are required or may be held.
#include "app/keymap/key_chord.hpp"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::globals {

class KeyChordValue {
    Q_GADGET
    QML_VALUE_TYPE(keyChord)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(bool alt MEMBER alt)
    Q_PROPERTY(bool control MEMBER control)
    Q_PROPERTY(bool shift MEMBER shift)
    Q_PROPERTY(bool meta MEMBER meta)
    Q_PROPERTY(bool shift_optional MEMBER shift_optional)
    Q_PROPERTY(bool alt_optional MEMBER alt_optional)

public:
    QString key;
    bool alt = false;
    bool control = false;
    bool shift = false;
    bool meta = false;
    bool shift_optional = false;
    bool alt_optional = false;
    bool operator==(const KeyChordValue&) const = default;

    KeyChord chord() const { return {key.toStdString(), alt, control, shift, meta, shift_optional, alt_optional}; }

    static KeyChordValue from(const KeyChord& chord) {
        return {QString::fromStdString(chord.key), chord.alt,  chord.control,       chord.shift,
                chord.meta,                         chord.shift_optional, chord.alt_optional};
    }
};

}  // namespace vantrel::ui::globals
