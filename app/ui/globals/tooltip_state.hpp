#pragma once
// The shared tooltip: whether it shows and when the last one was shown.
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

class TooltipState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    VANTREL_UI_PROPERTY(qint64, last_shown_at, -10000)
    VANTREL_UI_PROPERTY(bool, visible)

public:
    using QObject::QObject;
    static TooltipState* create(QQmlEngine* qml, QJSEngine* js);
};

}  // namespace vantrel::ui::globals
