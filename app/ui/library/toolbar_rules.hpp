#pragma once
// The library toolbar's arithmetic of toolbar_layout.hpp for QML bindings.
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::library {

class LibraryToolbarRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // {height, type_width, filter_width, sort_width, cells: [{x, width}] × 12, left to right}.
    Q_INVOKABLE QVariantMap layout(double toolbar_width, double sort_label_width, double count_width) const;
    // {icon_x, input_x, input_width, clear_x, clear_width}.
    Q_INVOKABLE QVariantMap search_row(double box_width, bool has_clear) const;
    Q_INVOKABLE QString photo_count_text(bool reading, int shown, int total) const;
};

}  // namespace vantrel::ui::library
