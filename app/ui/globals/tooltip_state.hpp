#pragma once
// The window's one published tooltip. Only the tooltip areas write it (the logic never does); the
// tooltip card draws it. `last_shown_at` is the UI clock's reading when a shown tooltip was last
// hidden; it starts 10 s in the past so that the first tooltip waits the full delay.
#include "app/ui/globals/property.hpp"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace vantrel::ui::globals {

class TooltipState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    VANTREL_UI_PROPERTY(QString, text)
    VANTREL_UI_PROPERTY(QString, shortcut)
    VANTREL_UI_PROPERTY(double, x, 0)
    VANTREL_UI_PROPERTY(double, y, 0)
    VANTREL_UI_PROPERTY(double, anchor_width, 0)
    VANTREL_UI_PROPERTY(double, anchor_height, 0)
    VANTREL_UI_PROPERTY(bool, visible, false)
    VANTREL_UI_PROPERTY(double, last_shown_at, -10000)

public:
    // Not default-constructible: Qt 6.4 would make a QML singleton of its own with a default
    // constructor instead of calling create(), and QML would not see the window's record.
    explicit TooltipState(QObject* parent) : QObject(parent) {}
    static TooltipState* create(QQmlEngine* qml, QJSEngine* js);
};

}  // namespace vantrel::ui::globals
