#pragma once
// The corner radius of the main window's shape: 10 while the window is neither maximised nor
// full screen, else 0; written by the window-event hook.
#include "app/ui/globals/property.hpp"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace vantrel::ui::globals {

class KeymapState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    VANTREL_UI_PROPERTY(double, window_radius, 0)

public:
    // No default constructor: QML must take the record's instance through create().
    explicit KeymapState(QObject* parent) : QObject(parent) {}
    static KeymapState* create(QQmlEngine* qml, QJSEngine* js);
};

}  // namespace vantrel::ui::globals
