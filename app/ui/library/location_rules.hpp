#pragma once
// The sidebar entry's layout of location_row.hpp
// for QML bindings.
#include <QObject>
#include <QVariantList>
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

    // The locations list's rows ({is_header, is_open, ...} maps): the first open row's index (-1
    // for none).
    Q_INVOKABLE int open_row(const QVariantList& rows) const;
};

}  // namespace vantrel::ui::library
