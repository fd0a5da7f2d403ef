#pragma once
// Layout switches of the window's own definitions; nothing sets them.
#include "app/ui/globals/callback.hpp"
#include "app/ui/globals/members.hpp"
#include "app/ui/globals/property.hpp"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace vantrel::ui::globals {

class LayoutState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    VANTREL_UI_PROPERTY(bool, hide_filmstrip)
    VANTREL_UI_PROPERTY(bool, hide_develop_panel)

public:
    // No default constructor: QML must take the record's instance (create), not make its own.
    explicit LayoutState(QObject* parent) : QObject(parent) {}
    static LayoutState* create(QQmlEngine* qml, QJSEngine* js);
};

}  // namespace vantrel::ui::globals
