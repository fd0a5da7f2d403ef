#pragma once
// The fixed texts of the about page: the website's host (a build setting), the copyright line
// and the toolkit the window is made with, with the version this copy runs on.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::settings {

class AboutFacts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString website_host READ website_host CONSTANT)
    Q_PROPERTY(QString copyright READ copyright CONSTANT)
    Q_PROPERTY(QString toolkit_name READ toolkit_name CONSTANT)
    Q_PROPERTY(QString toolkit_version READ toolkit_version CONSTANT)
    Q_PROPERTY(QString toolkit_address READ toolkit_address CONSTANT)

public:
    using QObject::QObject;

    static QString website_host();
    static QString copyright();
    static QString toolkit_name();
    // "Qt {runtime version}"
    static QString toolkit_version();
    static QString toolkit_address();
};

}  // namespace vantrel::ui::settings
