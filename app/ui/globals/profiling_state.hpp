#pragma once
// The profiling overlay's layout.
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

class ProfilingState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    VANTREL_UI_PROPERTY(double, column_width, 60)
    // The profiling panels' switches; nothing in the program turns them on.
    VANTREL_UI_PROPERTY(bool, overlay_visible)
    VANTREL_UI_PROPERTY(bool, show_pipeline)

public:
    // No default constructor: QML must take the record's instance (create), not make its own.
    explicit ProfilingState(QObject* parent) : QObject(parent) {}
    static ProfilingState* create(QQmlEngine* qml, QJSEngine* js);
};

}  // namespace vantrel::ui::globals
