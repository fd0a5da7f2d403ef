#pragma once
// Watches one value of the window and reports when it moves. It is armed when the component that
// declares it is complete: arming reads the value once and reports nothing; from then on every
// new value that differs from the last one seen emits `moved` once.
#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui {

class ChangeObserver : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QVariant value READ value WRITE set_value NOTIFY value_changed)
    Q_PROPERTY(bool armed READ armed NOTIFY armed_changed)

public:
    using QObject::QObject;

    QVariant value() const { return value_; }
    void set_value(const QVariant& value);
    bool armed() const { return armed_; }

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void value_changed();
    void armed_changed();
    void moved();

private:
    QVariant value_;
    bool armed_ = false;
};

}  // namespace vantrel::ui
