#pragma once
// Automatic picks and adjustments.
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

class AutoAdjustState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    VANTREL_UI_PROPERTY(bool, busy)
    VANTREL_UI_PROPERTY(bool, picking)
    VANTREL_UI_PROPERTY(int, pick_target)

public:
    // No default constructor: QML must take the record's instance (create), not make its own.
    explicit AutoAdjustState(QObject* parent) : QObject(parent) {}
    static AutoAdjustState* create(QQmlEngine* qml, QJSEngine* js);
};

}  // namespace vantrel::ui::globals
