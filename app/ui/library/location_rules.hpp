#pragma once
// The sidebar entry's layout of location_row.hpp for QML bindings.
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::library {

class LocationRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // A negative detail width means no detail text. Returns {chevron_x, icon_x, name_x,
    // name_width, notice_x, detail_x, spinner_x, eject_x}.
    Q_INVOKABLE QVariantMap row(int depth, double name_width, bool notice, double detail_width, bool spinner,
                                bool eject, double width) const;
};

}  // namespace vantrel::ui::library
