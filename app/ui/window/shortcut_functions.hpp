#pragma once
// The shortcut arithmetic (shortcut_rules.hpp) and the menus' chord texts as functions that the
// window's bindings call. Holds no state.
#include "app/ui/globals/key_chord_value.hpp"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui {

class ShortcutRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE int step_target(int focus_index, int delta) const;
    Q_INVOKABLE int move_rows_target(int photo_count, int focus_index, int columns, int delta) const;
    Q_INVOKABLE float scaled_brush_size(float size, float factor) const;
    Q_INVOKABLE float stepped_brush_hardness(float hardness, float step) const;
    // "Ctrl+Shift+O": the chord as a menu shows it beside an entry's title; empty for no chord.
    Q_INVOKABLE QString chord_text(const globals::KeyChordValue& chord) const;
};

}  // namespace vantrel::ui
