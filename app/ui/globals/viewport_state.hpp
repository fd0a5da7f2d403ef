#pragma once
// Dragging in the viewport.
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

class ViewportState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    VANTREL_UI_PROPERTY(bool, interacting)

public:
    // No default constructor: QML must take the record's instance (create), not make its own.
    explicit ViewportState(QObject* parent) : QObject(parent) {}
    static ViewportState* create(QQmlEngine* qml, QJSEngine* js);

    Q_INVOKABLE void interaction_ended() { interaction_ended_callback.invoke(); }
    Callback<> interaction_ended_callback;
    Q_INVOKABLE void redraw() { redraw_callback.invoke(); }
    Callback<> redraw_callback;
};

}  // namespace vantrel::ui::globals
