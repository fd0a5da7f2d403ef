#pragma once
// A running benchmark, announced over the photo so that nobody touches the window meanwhile.
#include "app/ui/globals/members.hpp"
#include "app/ui/globals/property.hpp"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace vantrel::ui::globals {

class BenchmarkState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    VANTREL_UI_PROPERTY(bool, running)
    VANTREL_UI_PROPERTY(QString, label)

public:
    // No default constructor: QML must take the record's instance (create), not make its own.
    explicit BenchmarkState(QObject* parent) : QObject(parent) {}
    static BenchmarkState* create(QQmlEngine* qml, QJSEngine* js);
};

}  // namespace vantrel::ui::globals
