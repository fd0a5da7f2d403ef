#pragma once
// The colour scheme of the toolkit's stock widgets (1 dark, 2 light, 0 none), selected once at
// start-up, and the two text colours that follow it.
#include "app/ui/globals/members.hpp"
#include "app/ui/globals/property.hpp"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace vantrel::ui::globals {

class ColorSchemeState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    VANTREL_UI_PROPERTY(int, scheme, 1)
    VANTREL_UI_BOUND_PROPERTY(QColor, foreground, 0xff, 0xff, 0xff)
    VANTREL_UI_BOUND_PROPERTY(QColor, inverse_foreground, 0x00, 0x00, 0x00)

public:
    explicit ColorSchemeState(QObject* parent);
    static ColorSchemeState* create(QQmlEngine* qml, QJSEngine* js);

private:
    void refresh_bindings();
};

}  // namespace vantrel::ui::globals
