#pragma once
// The status bar's row of status_bar_layout.hpp for QML bindings.
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui {

class StatusBarRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Natural text widths in; a negative zoom or badge width means the piece is absent.
    // Returns {status_x, status_width, zoom_x, activity_x, activity_label_width, badge_x}.
    Q_INVOKABLE QVariantMap row(double status_width, double zoom_width, double activity_width,
                                double badge_width, double width) const;
};

}  // namespace vantrel::ui
